#pragma once

#include "astronomy/BodyPosition.h"
#include "astronomy/JulianDay.h"

namespace qv {

// Newcomb's elements in the form of Meeus, Astronomical Formulae for Calculators. The Julian Day
// is used as given (Universal Time).
BodyPosition sunPosition(JulianDay jd);

// The truncated ELP-2000/82 theory of Meeus, Astronomical Algorithms (1991), with IAU 1980
// nutation.
BodyPosition moonPosition(JulianDay jd);

// moonPosition with the nutation in longitude and the true obliquity (radians) given, for callers
// that take them once for many nearby instants.
BodyPosition moonPositionWithNutation(JulianDay jd, double deltaPsi, double epsilon);

// The Greenwich sidereal time of the sun's theory, hours, 0 <= result < 24: from 0h UT of the
// day of jd.
double sunTheorySiderealHours(JulianDay jd);

// Sums of the lunar periodic terms (Tables 45.A and 45.B).
struct MoonTermSums {
    double longitudeDeg = 0;
    double latitudeDeg = 0;
    double distanceKm = 0;
};

// D, M, M' and F in radians; e and e2 are E and E squared.
MoonTermSums moonPeriodicTerms(double D, double M, double Mp, double F, double e, double e2);

// Equatorial coordinates.
struct EquatorialPoint {
    double rightAscensionRad = 0; // 0 <= alpha < 2 pi
    double declinationRad = 0;
};

// Ecliptic longitude lambda and latitude beta to equatorial coordinates, with the obliquity
// epsilon; all radians.
EquatorialPoint eclipticToEquatorial(double lambda, double beta, double epsilon);

// Eccentric anomaly for a mean anomaly and an eccentricity e, both angles in radians, by Newton's
// method. The iteration is bounded; a non-finite input gives NaN.
double solveKepler(double meanAnomalyRad, double e);

} // namespace qv
