/*
 * Computes the sun's apparent place from polynomials in centuries since JD 2415020.0. The mean
 * anomaly passes through Kepler's equation to the true anomaly, which leads to the ecliptic
 * longitude, then to right ascension and declination. The sidereal time joins in at the end, to
 * find where on Earth the sun stands overhead.
 */
#include "astronomy/AngleMath.h"
#include "astronomy/JulianDay.h"
#include "astronomy/Positions.h"

#include <cmath>
#include <limits>

namespace qv {

double solveKepler(double meanAnomalyRad, double e) {
    if (!std::isfinite(meanAnomalyRad) || !std::isfinite(e))
        return std::numeric_limits<double>::quiet_NaN();
    double E = meanAnomalyRad;
    double previous = 0.0;
    // Newton's method converges in a handful of steps for the eccentricities used here; the bound
    // only keeps a diverging input (e near or above 1) from running forever.
    for (int i = 0; i < 100; ++i) {
        const double r = E - e * std::sin(E) - meanAnomalyRad;
        E -= r / (1.0 - e * std::cos(E));
        // The test follows the correction, so E is already one step better than r tells. A
        // residual that repeats exactly means that further steps bring no gain.
        if (r == previous || std::fabs(r) <= 1e-6) break;
        previous = r;
    }
    return E;
}

double sunTheorySiderealHours(JulianDay julianDay) {
    const double jd = julianDay.days;
    // Julian Days begin at noon, so half a day is added to find midnight: 2451545.25 gives
    // dayStart 2451545, j0 2451544.5 and fraction 0.75, which is 18h UT.
    const double dayStart = std::floor(jd + 0.5);
    const double j0 = dayStart - 0.5;
    const double fraction = jd + 0.5 - dayStart;
    const double T0 = (j0 - 2415020.0) / kDaysPerJulianCentury;
    // The polynomial holds for 0h; the hours since then are stretched by the ratio of sidereal to
    // solar time.
    const double theta =
        6.6460656 + 2400.051262 * T0 + 0.00002581 * T0 * T0 + 24.0 * 1.002737908 * fraction;
    return reduceToTurn(theta, 24.0);
}

BodyPosition sunPosition(JulianDay jd) {
    const double T = (jd.days - 2415020.0) / kDaysPerJulianCentury;
    const double T2 = T * T;
    const double L = reduceDegrees(279.69668 + 36000.76892 * T + 0.0003025 * T2);
    const double M = reduceDegrees(358.47583 + 35999.04975 * T - 0.00015 * T2 - 0.0000033 * T2 * T);
    const double e = 0.01675104 - 0.0000418 * T - 0.000000126 * T2;
    const double Mr = M * kRadiansPerDegree;
    const double E = solveKepler(Mr, e);
    // Past E = 180 degrees the arctangent turns negative, and the reduction brings nu back, as
    // from -90 to 270.
    const double nu = reduceDegrees(
        2.0 * std::atan(std::sqrt((1.0 + e) / (1.0 - e)) * std::tan(E / 2.0)) * kDegreesPerRadian);
    const double omega = reduceDegrees(259.18 - 1934.142 * T);
    const double omegaRad = omega * kRadiansPerDegree;
    // True longitude corrected for aberration and nutation.
    const double lambda = L + nu - M - 0.00569 - 0.00479 * std::sin(omegaRad);
    const double lambdaRad = lambda * kRadiansPerDegree;
    const double epsilon = (23.452294 - 0.0130125 * T - 0.00000164 * T2 + 0.000000503 * T2 * T +
                            0.00256 * std::cos(omegaRad)) *
                           kRadiansPerDegree;
    // The sun's latitude is taken as zero, which drops the latitude terms; atan2 keeps the
    // quadrant.
    const double alpha =
        reduceDegrees(std::atan2(std::cos(epsilon) * std::sin(lambdaRad), std::cos(lambdaRad)) *
                      kDegreesPerRadian);
    const double delta = std::asin(std::sin(epsilon) * std::sin(lambdaRad)) * kDegreesPerRadian;

    const double s = reduceDegrees(180.0 - alpha + 15.0 * sunTheorySiderealHours(jd));

    // Equation of centre as a series in e, for the radius vector.
    const double e2 = e * e;
    const double C = (2.0 - 0.25 * e2) * e * std::sin(Mr) + 1.25 * e2 * std::sin(2.0 * Mr) +
                     1.0833333333 * e2 * e * std::sin(3.0 * Mr);
    const double R = 1.0000002 * (1.0 - e2) / (1.0 + e * std::cos(Mr + C));

    BodyPosition p;
    p.rightAscensionRad = alpha * kRadiansPerDegree;
    p.declinationRad = delta * kRadiansPerDegree;
    p.eclipticLatitudeRad = 0.0;
    p.eclipticLongitudeRad = lambdaRad;
    p.distanceKm = R * kKilometresPerAu;
    // The longitude is right ascension minus Greenwich sidereal time, east positive: an hour angle
    // of 30 degrees makes s 210 and the longitude -30.
    p.below = {delta, 180.0 - s};
    return p;
}

} // namespace qv
