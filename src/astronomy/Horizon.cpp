#include "astronomy/Horizon.h"

#include "astronomy/AngleMath.h"
#include "astronomy/JulianDay.h"
#include "astronomy/PlaceClock.h"
#include "astronomy/Positions.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

// acos that rounding cannot push out of its domain.
double clampedAcos(double x) {
    return std::acos(std::clamp(x, -1.0, 1.0));
}

// Below this cosine of the latitude a point is taken to be at a pole (about 2e-10 degrees away).
constexpr double kPoleCosine = 1e-12;

// Saemundsson's formula grows as the altitude falls to its turning point here (-5.11 + sqrt 10.3)
// and then turns back toward its pole at -5.11; below the turning point its value there is held,
// fading to nothing at the civil twilight's -6 degrees.
constexpr double kFormulaTurningAltitude = -1.9006387;
constexpr double kNoRefractionAltitude = -6.0;

double saemundsson(double h) {
    return (1.02 / std::tan((h + 10.3 / (h + 5.11)) * kRadiansPerDegree) + 0.0019279) / 60.0;
}

} // namespace

BodyPosition bodyPositionAt(CelestialBody body, Instant t) {
    const JulianDay jd = julianDayForDate(t);
    return body == CelestialBody::Moon ? moonPosition(jd) : sunPosition(jd);
}

double bodyAltitude(CelestialBody body, const PlaceClock& place, Instant t) {
    const BodyPosition p = bodyPositionAt(body, t);
    const double phi = place.latitude() * kRadiansPerDegree;
    const double lambda = place.longitude() * kRadiansPerDegree;
    const double delta = p.below.latitudeDeg * kRadiansPerDegree;
    const double lambdaS = p.below.longitudeDeg * kRadiansPerDegree;
    // Ninety degrees less the angular distance to the point below the body.
    const double cosDistance = std::sin(phi) * std::sin(delta) +
                               std::cos(phi) * std::cos(delta) * std::cos(lambda - lambdaS);
    return 90.0 - clampedAcos(cosDistance) * kDegreesPerRadian;
}

double bodyAzimuth(CelestialBody body, const PlaceClock& place, Instant t) {
    const BodyPosition p = bodyPositionAt(body, t);
    return initialCourse(place.latitude(), place.longitude(), p.below.latitudeDeg,
                         p.below.longitudeDeg);
}

double initialCourse(double latitude1, double longitude1, double latitude2, double longitude2) {
    const double phi1 = latitude1 * kRadiansPerDegree;
    const double phi2 = latitude2 * kRadiansPerDegree;
    // West-positive longitudes, as the course formula is written.
    const double L1 = -longitude1 * kRadiansPerDegree;
    const double L2 = -longitude2 * kRadiansPerDegree;
    if (L1 == L2) return phi2 < phi1 ? 180.0 : 0.0;
    if (std::cos(phi1) < kPoleCosine) return phi1 > 0 ? 180.0 : 0.0;
    const double d = clampedAcos(std::sin(phi1) * std::sin(phi2) +
                                 std::cos(phi1) * std::cos(phi2) * std::cos(L1 - L2));
    const double sinD = std::sin(d);
    if (!(sinD > 1e-12)) return 0.0; // the same point or its antipode
    const double c =
        clampedAcos((std::sin(phi2) - std::sin(phi1) * std::cos(d)) / (std::cos(phi1) * sinD)) *
        kDegreesPerRadian;
    return std::sin(L2 - L1) < 0.0 ? c : 360.0 - c;
}

double atmosphericRefraction(double h) {
    if (!(h < kFormulaTurningAltitude)) return saemundsson(h); // also NaN
    if (h <= kNoRefractionAltitude) return 0.0;
    return saemundsson(kFormulaTurningAltitude) * (h - kNoRefractionAltitude) /
           (kFormulaTurningAltitude - kNoRefractionAltitude);
}

} // namespace qv
