#include "map/SkyPoints.h"

#include "astronomy/JulianDay.h"
#include "astronomy/Positions.h"

namespace qv {

SkyPoints skyPointsAt(double julianDay) {
    BodyPosition sun, moon;
    sunPosition(sun, julianDay);
    moonPosition(moon, julianDay);
    return {{sun.subLatitude, sun.subLongitude}, {moon.subLatitude, moon.subLongitude}};
}

double julianDayForInstant(Instant t) {
    return julianDayForDate(t);
}

} // namespace qv
