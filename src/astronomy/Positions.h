#pragma once

#include "astronomy/BodyPosition.h"

namespace qv {

// Newcomb's elements in the form of Meeus, Astronomical Formulae for Calculators. The Julian Day
// is used as given (Universal Time).
void sunPosition(BodyPosition& position, double jd);

// The truncated ELP-2000/82 theory of Meeus, Astronomical Algorithms (1991), with IAU 1980
// nutation.
void moonPosition(BodyPosition& position, double jd);

// moonPosition with the nutation in longitude and the true obliquity (radians) given, for callers
// that take them once for many nearby instants.
void moonPositionWithNutation(BodyPosition& position, double jd, double deltaPsi, double epsilon);

// The Greenwich sidereal time of the sun's theory, hours, 0 <= result < 24: from 0h UT of the
// day of jd.
double sunTheorySiderealHours(double jd);

// Sums of the lunar periodic terms (Tables 45.A and 45.B): longitude and latitude in degrees,
// distance in kilometres. D, M, M' and F in radians; e and e2 are E and E squared.
void moonPeriodicTerms(double& sumL, double& sumB, double& sumR, double D, double M, double Mp,
                       double F, double e, double e2);

// Ecliptic to equatorial coordinates, all radians; alpha is reduced to 0 <= alpha < 2 pi.
void eclipticToEquatorial(double& alpha, double& delta, double lambda, double beta, double epsilon);

// Eccentric anomaly (radians) for a mean anomaly M (degrees) and eccentricity e, by Newton's
// method. The iteration is bounded; a non-finite input gives NaN.
double solveKepler(double M, double e);

} // namespace qv
