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

// x - turn * floor(x / turn), except that a tiny negative x, which rounds to a whole turn, gives 0.
inline double reduceToTurn(double x, double turn) {
    const double r = x - turn * std::floor(x / turn);
    return r >= turn ? 0.0 : r;
}

// 0 <= result < 360.
inline double reduceDegrees(double x) {
    return reduceToTurn(x, 360.0);
}

// 0 <= result < 2 pi.
inline double reduceRadians(double x) {
    return reduceToTurn(x, kTwoPi);
}

// Degrees to radians, reduced to one turn.
inline double reducedRadiansFromDegrees(double degrees) {
    return reduceRadians(degrees * kRadiansPerDegree);
}

} // namespace qv
