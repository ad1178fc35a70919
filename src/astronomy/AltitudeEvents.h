#pragma once

#include "astronomy/BodyPosition.h"
#include "calendar/Instant.h"

namespace qv {

class PlaceClock;

// What findAltitudeEvent looks for.
enum class AltitudeEvent { Rise = 1, Transit = 2, Set = 3 };

// Looks for the first rise, transit or set of the body through altitude h0 (degrees; unused for a
// transit) within the local day of `day` at the place: from its local midnight to the next, so a
// day of 23 or 25 hours is searched exactly. When found, writes the event's local date and, when
// `value` is given, the azimuth at a rise or set or the altitude at a transit, and returns true;
// otherwise writes nothing and returns false.
bool findAltitudeEvent(CelestialBody body, AltitudeEvent event, const PlaceClock& place,
                       LocalDate day, LocalDate& eventDate, double* value, double h0);

// Seconds of daylight (sun above sunHorizonAltitude) in the local day that begins at `day`.
double daylightDuration(const PlaceClock& place, LocalDate day);

} // namespace qv
