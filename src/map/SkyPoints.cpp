/*
 * Gives the points below the sun and the moon, in degrees, and turns instants into the Julian Days
 * they need.
 */
#include "map/SkyPoints.h"

#include "astronomy/JulianDay.h"
#include "astronomy/Positions.h"

namespace qv {

SkyPoints skyPointsAt(JulianDay julianDay) {
    const SubPoint sun = sunPosition(julianDay).below, moon = moonPosition(julianDay).below;
    return {{sun.latitudeDeg, sun.longitudeDeg}, {moon.latitudeDeg, moon.longitudeDeg}};
}

JulianDay julianDayForInstant(Instant t) {
    return julianDayForDate(t);
}

} // namespace qv
