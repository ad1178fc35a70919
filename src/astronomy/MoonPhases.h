#pragma once

#include "calendar/Instant.h"

namespace qv {

class PlaceClock;

// The principal phases.
enum class MoonPhaseKind { NewMoon = 0, FirstQuarter = 1, FullMoon = 2, LastQuarter = 3 };

// How the moon's disc is lit, seen from a place.
struct MoonIllumination {
    double fraction = 0;            // of the disc, 0 to 1
    double brightLimbDeg = 0;       // position angle of the bright limb, 0 to 360
    double parallacticAngleDeg = 0; // at the place, 0 to 360
};

MoonIllumination moonIllumination(const PlaceClock& place, Instant t);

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
