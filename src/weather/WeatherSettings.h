#pragma once

namespace qv {

// The Weather pane's settings in the user defaults.
inline constexpr const char* kWeatherUnitsKey = "WeatherUnits";
inline constexpr const char* kWeatherLocationsKey = "WeatherLocations";
// The hosts of the two services (a host, optionally with ":port").
inline constexpr const char* kWeatherXmlHostKey = "WeatherXMLHost";
inline constexpr const char* kWeatherMetarHostKey = "WeatherMETARHost";

} // namespace qv
