#pragma once

namespace qv {

// The palette's settings in the user defaults.
inline constexpr const char* kPaletteSelectedTabKey = "PaletteSelectedTab";
inline constexpr const char* kAlmanacLocationKey = "AlmanacLocation";
inline constexpr const char* kSchedulesLocationsKey = "SchedulesLocations";
inline constexpr const char* kAlarmsLocationsKey = "AlarmsLocations";
inline constexpr const char* kDistanceUnitsKey = "DistanceUnits";
inline constexpr const char* kDistanceLocationsKey = "DistanceLocations";

// The fields of the dictionaries in the stored alarm and itinerary lists.
inline constexpr const char* kEntryLocationKey = "Location";
inline constexpr const char* kAlarmActiveKey = "Active";
inline constexpr const char* kAlarmLocalTimeKey = "LocalTime";
inline constexpr const char* kDistanceBreakKey = "Break";

} // namespace qv
