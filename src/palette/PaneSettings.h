#pragma once

namespace qv {

// The palette's settings in the user defaults.
inline constexpr const char* kPaletteSelectedTabKey = "PaletteSelectedTab";
inline constexpr const char* kAlmanacLocationKey = "AlmanacLocation";
inline constexpr const char* kSchedulesLocationsKey = "SchedulesLocations";
inline constexpr const char* kAlarmsLocationsKey = "AlarmsLocations";
inline constexpr const char* kDistanceUnitsKey = "DistanceUnits";
inline constexpr const char* kDistanceLocationsKey = "DistanceLocations";

} // namespace qv
