#pragma once

#include "calendar/Instant.h"
#include "map/MapBuffers.h"

namespace qv {

// The points below the sun and the moon (degrees) at a Julian Day.
struct SkyPoints {
    GeoPoint sun;
    GeoPoint moon;
};

SkyPoints skyPointsAt(double julianDay);
double julianDayForInstant(Instant t);

} // namespace qv
