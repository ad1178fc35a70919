#pragma once

namespace qv {

// The application's own settings in the user defaults: which windows open at launch and where
// they were left, and where the version document is read.
inline constexpr const char* kOpenClockStripKey = "OpenClockStrip";
inline constexpr const char* kOpenPaletteKey = "OpenQUorvane";
inline constexpr const char* kStripWindowFrameKey = "StripWindowFrame";
inline constexpr const char* kPaletteWindowFrameKey = "PaletteWindowFrame";
inline constexpr const char* kUpdateCheckURLKey = "UpdateCheckURL";

} // namespace qv
