#pragma once

namespace qv {

// Posted (no payload) after the strip's label or window-level settings were written elsewhere;
// the strip controller re-reads them.
inline constexpr const char* kStripUpdateLabelsNotification = "StripUpdateLabelsNotification";
inline constexpr const char* kStripToggleFloatingNotification = "StripToggleFloatingNotification";

} // namespace qv
