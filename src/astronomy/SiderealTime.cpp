/*
 * Gives sidereal time as an angle: Greenwich mean time in radians, and a place's apparent local
 * time in degrees, so callers must mind the unit.
 */
#include "astronomy/AngleMath.h"
#include "astronomy/EarthOrientation.h"
#include "astronomy/JulianDay.h"
#include "astronomy/PlaceClock.h"

#include <cmath>

namespace qv {

double greenwichMeanSiderealTime(double T) {
    // A cubic in Horner form, in degrees; T = 0 leaves just 280.46061837.
    const double degrees =
        ((T / -38710000.0 + 0.000387933) * T + 13185000.770053742) * T + 280.46061837;
    return reduceRadians(degrees * kRadiansPerDegree);
}

double localSiderealTime(const PlaceClock& place, Instant t) {
    const double T = julianCenturiesSinceJ2000(julianDayForDate(t));
    const double longitude = place.longitude();
    // The mean obliquity suffices here; the nutation in obliquity is not added.
    const double obliquity = meanObliquity(T);
    const double deltaPsi = nutation(T).longitudeRad;
    // Mean sidereal time plus the equation of the equinoxes plus the east longitude.
    const double theta = (greenwichMeanSiderealTime(T) + deltaPsi * std::cos(obliquity) +
                          longitude * kRadiansPerDegree) *
                         kDegreesPerRadian;
    return reduceDegrees(theta);
}

} // namespace qv
