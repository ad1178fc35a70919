#pragma once

namespace qv {

// The strip's settings in the user defaults. Every boolean reads NO when its key is missing.
inline constexpr const char* kStripClockItemsKey = "StripWindowClockItems";
inline constexpr const char* kStripClockWidthKey = "StripWindowClockWidth";
inline constexpr const char* kStripUse24HourClockKey = "StripWindowUse24HourClock";
inline constexpr const char* kStripShowSecondsKey = "StripWindowShowSeconds";
inline constexpr const char* kStripShowWeekdayKey = "StripWindowShowWeekday";
inline constexpr const char* kStripShowZoneKey = "StripWindowShowZone";
inline constexpr const char* kStripShowRegionKey = "StripWindowShowRegion";
inline constexpr const char* kStripShowCountryKey = "StripWindowShowCountry";
inline constexpr const char* kStripFloatsKey = "StripWindowFloats";

// The fields of each dictionary in the stored clock list.
inline constexpr const char* kStripClockColorKey = "Color";
inline constexpr const char* kStripClockLocationKey = "Location";

// The option menu's items: option i (1 to 7) shows and flips kStripOptionKeys[i - 1].
inline constexpr const char* kStripOptionKeys[7] = {
    kStripUse24HourClockKey, kStripShowSecondsKey, kStripShowWeekdayKey, kStripShowZoneKey,
    kStripShowRegionKey,     kStripShowCountryKey, kStripFloatsKey};

inline constexpr int kStripClockWidthFirstValue = 175;

} // namespace qv
