#pragma once

#include <string>

namespace qv {

// "H:MM:SS.ss" of an angle in degrees read as hours (15 degrees to the hour); truncating, except
// that seconds which would show as 60.00 carry into the minutes. The decimal point is "." whatever
// the process's locale.
std::string hoursStringForDegrees(double degrees);

// "H:MM" of a duration in seconds, truncated to the minute.
std::string hoursMinutesStringForSeconds(double seconds);

// "D:HH:MM" of a duration in seconds, truncated to the minute.
std::string daysHoursMinutesStringForSeconds(double seconds);

} // namespace qv
