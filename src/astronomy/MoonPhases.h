#pragma once

#include "astronomy/JulianDay.h"
#include "calendar/Instant.h"

#include <vector>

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
JulianDay moonPhaseJulianDay(MoonPhaseKind kind, JulianDay jd);

// A principal phase and its instant.
struct MoonPhaseEvent {
    MoonPhaseKind kind;
    Instant instant; // to the nearest whole second
};

// The principal phases from `from` up to, not including, `to`, in their order: walked one phase
// after the other from a new moon at least 45 days before `from`. Empty when either end is not
// finite.
std::vector<MoonPhaseEvent> moonPhasesBetween(Instant from, Instant to);

// The mean polynomials of the phase algorithm at the phase index k, T = k / 1236.85: the mean
// phase itself, and its four mean arguments.
JulianDay meanPhaseJulianDay(double k, double T); // a Julian Ephemeris Day, used as Universal Time
struct PhaseMeanArguments {
    double sunAnomalyDeg = 0;           // M
    double moonAnomalyDeg = 0;          // M'
    double moonLatitudeArgumentDeg = 0; // F
    double nodeDeg = 0;                 // Omega, the longitude of the ascending node
};
PhaseMeanArguments phaseMeanArguments(double k, double T);

// Seconds since the most recent new moon.
double moonAge(Instant t);

} // namespace qv
