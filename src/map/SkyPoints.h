#pragma once

#include "astronomy/JulianDay.h"
#include "map/MapBuffers.h"

namespace qv {

// The points below the sun and the moon (degrees) at a Julian Day.
struct SkyPoints {
    GeoPoint sun;
    GeoPoint moon;
};

SkyPoints skyPointsAt(JulianDay julianDay);
JulianDay julianDayForInstant(Instant t);

} // namespace qv
