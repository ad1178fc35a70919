#include "astronomy/JulianDay.h"

#include "astronomy/AngleMath.h"
#include "calendar/CivilCalendar.h"

#include <cmath>
#include <limits>

namespace qv {

JulianDay julianDayForDate(Instant t) {
    if (!t.isFinite()) return JulianDay{std::numeric_limits<double>::quiet_NaN()};
    // Instants count seconds evenly across the change of calendar, so the day count is linear in
    // them; only whole seconds count.
    return JulianDay{kInstantEpochJulianDay + std::floor(t.seconds) / kSecondsPerDay};
}

Instant dateForJulianDay(JulianDay julianDay) {
    if (!julianDay.isFinite())
        return Instant::fromSeconds(std::numeric_limits<double>::quiet_NaN());
    const double jd = julianDay.days;
    // Meeus, Astronomical Algorithms, chapter "Julian Day".
    const double z = std::trunc(jd + 0.5);
    const double f = jd + 0.5 - z;
    double a = z;
    if (z >= 2299161.0) {
        const double alpha = std::trunc((z - 1867216.25) / 36524.25);
        a = z + 1.0 + alpha - std::trunc(alpha / 4.0);
    }
    const double b = a + 1524.0;
    const double c = std::trunc((b - 122.1) / 365.25);
    const double ePrime = b - std::trunc(365.25 * c);
    const double e = std::trunc(ePrime / 30.6001);
    const int day = static_cast<int>(ePrime - std::trunc(30.6001 * e));
    const int month = static_cast<int>(e < 14.0 ? e - 1.0 : e - 13.0);
    const int year = static_cast<int>(month > 2 ? c - 4716.0 : c - 4715.0);
    // Rounded, not truncated: a Julian Day cannot hold a whole second exactly, and truncating
    // would lose one on about half of all round trips. 86400 carries into the next day.
    const double seconds = std::round(f * kSecondsPerDay);
    return instantForCivil(year, month, day, 0, 0, seconds);
}

} // namespace qv
