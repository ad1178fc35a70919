#pragma once

#include "calendar/Instant.h"

namespace qv {

class PlaceClock;

// T is always Julian centuries from J2000.0: (JD - 2451545) / 36525.

// Laskar's expression for the mean obliquity of the ecliptic, radians.
double meanObliquity(double T);

// IAU 1980 nutation.
struct NutationAngles {
    double longitudeRad = 0; // delta psi
    double obliquityRad = 0; // delta epsilon
};
NutationAngles nutation(double T);

// Greenwich mean sidereal time, radians, 0 <= theta < 2 pi.
double greenwichMeanSiderealTime(double T);

// Apparent local sidereal time at the place, degrees, 0 <= theta < 360.
double localSiderealTime(const PlaceClock& place, Instant t);

} // namespace qv
