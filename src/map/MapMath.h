#pragma once

#include <cmath>

// Constants and guarded functions shared by the projections and the shading.
namespace qv::mapmath {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kHalfPi = kPi / 2;
inline constexpr double kDegToRad = 0.0174532925199433;
inline constexpr double kRadToDeg = 57.2957795130823;
// Radians to normalised units, in which a quarter turn is one unit.
inline constexpr double kNorm = 0.6366197723675814;

// asin and acos of an argument that rounding may push just past +-1.
inline double clampedAsin(double v) {
    return std::asin(v > 1 ? 1 : (v < -1 ? -1 : v));
}
inline double clampedAcos(double v) {
    return std::acos(v > 1 ? 1 : (v < -1 ? -1 : v));
}

// v reduced to 0 ... < 360. A v well inside the range is itself (what the formula gives there),
// without its division.
inline double reduce360(double v) {
    if (v >= 0 && v < 359.5) return v;
    return v - 360 * std::floor(v / 360);
}

// A pole replaced by a point just short of it, where a formula has no value at the pole itself.
inline double offPole(double latitudeDegrees) {
    if (latitudeDegrees == 90) return 89.9999;
    if (latitudeDegrees == -90) return -89.9999;
    return latitudeDegrees;
}

} // namespace qv::mapmath
