#pragma once

#include "calendar/Instant.h"

#include <cmath>
#include <compare>

namespace qv {

// A Julian Day: days since noon of 1 January 4713 BC on the Julian calendar, used as Universal
// Time throughout (also where a formula asks for a Julian Ephemeris Day). A type of its own, as
// Instant is, so that a day count cannot be passed for seconds, degrees or centuries; bare days
// are reached only through `days`.
struct JulianDay {
    double days = 0;

    // A duration in days later (or earlier, for a negative duration).
    constexpr JulianDay plusDays(double duration) const { return JulianDay{days + duration}; }
    // The days from an earlier Julian Day to this one.
    constexpr double daysSince(JulianDay earlier) const { return days - earlier.days; }
    bool isFinite() const { return std::isfinite(days); }

    // On the days themselves, so that a NaN compares false, as a bare double does.
    friend constexpr auto operator<=>(JulianDay, JulianDay) = default;
    // Written as its days (a log line, a test's message).
    template <TextStream Stream> friend auto& operator<<(Stream& out, JulianDay jd) {
        return out << jd.days;
    }
};

// J2000.0 and the length of a Julian century in days.
inline constexpr JulianDay kJ2000{2451545.0};
inline constexpr double kDaysPerJulianCentury = 36525.0;

// T, the Julian centuries from J2000.0 that the obliquity, nutation and sidereal time take.
inline double julianCenturiesSinceJ2000(JulianDay jd) {
    return jd.daysSince(kJ2000) / kDaysPerJulianCentury;
}

// Julian Day of an instant's GMT calendar fields (whole seconds; the fraction is dropped), on the
// calendar that is Julian up to 4 October 1582 and Gregorian from 15 October 1582. A non-finite
// instant gives NaN.
JulianDay julianDayForDate(Instant t);

// The instant of a Julian Day, to the nearest whole second, so that an instant of whole seconds
// comes back unchanged. A non-finite Julian Day gives NaN.
Instant dateForJulianDay(JulianDay jd);

} // namespace qv
