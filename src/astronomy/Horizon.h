#pragma once

#include "astronomy/BodyPosition.h"
#include "calendar/Instant.h"

namespace qv {

class PlaceClock;

// Altitudes, in degrees, at which the callers look for rising, setting and twilight.
inline constexpr double sunHorizonAltitude = -0.8333333333;
inline constexpr double moonHorizonAltitude = 0.125;
inline constexpr double civilTwilightAltitude = -6.0;
inline constexpr double nauticalTwilightAltitude = -12.0;
inline constexpr double astronomicalTwilightAltitude = -18.0;

// The position of a body at a GMT instant.
BodyPosition bodyPositionAt(CelestialBody body, Instant t);

// Geocentric altitude of the body at a GMT instant, degrees (no refraction, no parallax).
double bodyAltitude(CelestialBody body, const PlaceClock& place, Instant t);

// Azimuth of the body, degrees clockwise from north, 0 to 360.
double bodyAzimuth(CelestialBody body, const PlaceClock& place, Instant t);

// Initial great-circle course from the first point to the second, degrees clockwise from north.
// From the north pole every way is south (180), from the south pole north (0); for the same point
// and for antipodes, where no one course exists, 0.
double initialCourse(double latitude1, double longitude1, double latitude2, double longitude2);

// Saemundsson's refraction in degrees, to add to a true altitude h. Below about -1.9 degrees the
// formula turns back toward its pole at -5.11 degrees, so its value there is held and fades in
// proportion to nothing at -6 degrees and below.
double atmosphericRefraction(double h);

} // namespace qv
