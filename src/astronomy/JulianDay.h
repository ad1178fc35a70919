#pragma once

#include "calendar/Instant.h"

namespace qv {

// Julian Day of an instant's GMT calendar fields (whole seconds; the fraction is dropped), on the
// calendar that is Julian up to 4 October 1582 and Gregorian from 15 October 1582. Used as
// Universal Time throughout. A non-finite instant gives NaN.
double julianDayForDate(Instant t);

// The instant of a Julian Day, to the nearest whole second, so that an instant of whole seconds
// comes back unchanged. A non-finite Julian Day gives NaN.
Instant dateForJulianDay(double jd);

} // namespace qv
