#pragma once

#include "calendar/Instant.h"

namespace qv {

class PlaceClock;

// The principal phases.
enum class MoonPhaseKind { NewMoon = 0, FirstQuarter = 1, FullMoon = 2, LastQuarter = 3 };

// The illuminated fraction of the moon's disc (0 to 1), the position angle of its bright limb and
// the parallactic angle at the place (degrees, 0 to 360), each written only where a slot is given.
void moonIllumination(const PlaceClock& place, Instant t, double* fraction, double* brightLimb,
                      double* parallacticAngle);

// The Julian Day (used as Universal Time) of a phase: the quarters and full moon of the lunation
// in progress at jd and the new moon that ends it. Meeus, Astronomical Algorithms (1991).
double moonPhaseJulianDay(MoonPhaseKind kind, double jd);

// The mean polynomials of the phase algorithm: row 0 the mean phase (Julian Ephemeris Day), 1 to 4
// the sun's and moon's mean anomalies, the moon's argument of latitude and the node (degrees).
// Any other row gives NaN.
double phaseMeanArgument(int row, double k, double T);

// Seconds since the most recent new moon.
double moonAge(Instant t);

} // namespace qv
