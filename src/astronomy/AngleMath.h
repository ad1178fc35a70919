#pragma once

#include <cmath>

// Angle constants and reductions shared by the astronomy routines. The constants are written out as
// the published formulas use them, so results match the published examples digit for digit.
namespace qv {

inline constexpr double kRadiansPerDegree = 0.0174532925199433;
inline constexpr double kDegreesPerRadian = 57.2957795130823;
inline constexpr double kTwoPi = 6.283185307179586;
inline constexpr double kRadiansPerArcsecond = 4.848136811095361e-6;
inline constexpr double kSecondsPerDay = 86400.0;

// Julian Day of J2000.0 and the length of a Julian century in days.
inline constexpr double kJ2000 = 2451545.0;
inline constexpr double kDaysPerJulianCentury = 36525.0;

inline double julianCenturiesSinceJ2000(double jd) {
    return (jd - kJ2000) / kDaysPerJulianCentury;
}

// 0 <= result < 360.
inline double reduceDegrees(double x) {
    return x - 360.0 * std::floor(x / 360.0);
}

// 0 <= result < 2 pi.
inline double reduceRadians(double x) {
    return x - kTwoPi * std::floor(x / kTwoPi);
}

// Degrees to radians, reduced to one turn.
inline double reducedRadiansFromDegrees(double degrees) {
    return reduceRadians(degrees * kRadiansPerDegree);
}

} // namespace qv
