#pragma once

#include "astronomy/BodyPosition.h"
#include "calendar/Instant.h"

#include <optional>

namespace qv {

class PlaceClock;

// What findAltitudeEvent looks for.
enum class AltitudeEvent { Rise = 1, Transit = 2, Set = 3 };

// A rise, transit or set that was found.
struct AltitudeEventFound {
    LocalDate date;
    double angleDeg = 0; // the azimuth at a rise or set, the altitude at a transit
};

// Looks for the first rise, transit or set of the body through altitude h0 (degrees; unused for a
// transit) within the local day of `day` at the place: from its local midnight to the next, so a
// day of 23 or 25 hours is searched exactly. None when the day holds no such event.
std::optional<AltitudeEventFound> findAltitudeEvent(CelestialBody body, AltitudeEvent event,
                                                    const PlaceClock& place, LocalDate day,
                                                    double h0);

// Seconds of daylight (sun above sunHorizonAltitude) in the local day that begins at `day`.
double daylightDuration(const PlaceClock& place, LocalDate day);

} // namespace qv
