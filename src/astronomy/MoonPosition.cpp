/*
 * Computes the moon's geocentric position and the point on the Earth below it. Mean angles are
 * evaluated as polynomials in centuries from J2000.0, the periodic sums correct them, and the
 * resulting ecliptic position is turned into right ascension and declination. Subtracting sidereal
 * time from the right ascension then gives the longitude below the moon. Nutation enters as
 * arguments, so a caller that already has it can skip moonPosition.
 */
#include "astronomy/AngleMath.h"
#include "astronomy/EarthOrientation.h"
#include "astronomy/Positions.h"

#include <cmath>

namespace qv {

EquatorialPoint eclipticToEquatorial(double lambda, double beta, double epsilon) {
    // Both arguments carry the factor cos(beta), which is not negative for a latitude, so the
    // quadrant is kept and no tangent of beta is needed.
    double alpha = std::atan2(std::sin(lambda) * std::cos(beta) * std::cos(epsilon) -
                                  std::sin(beta) * std::sin(epsilon),
                              std::cos(lambda) * std::cos(beta));
    if (alpha < 0.0) alpha += kTwoPi;
    const double delta = std::asin(std::sin(beta) * std::cos(epsilon) +
                                   std::cos(beta) * std::sin(epsilon) * std::sin(lambda));
    return {alpha, delta};
}

BodyPosition moonPosition(JulianDay jd) {
    const double T = julianCenturiesSinceJ2000(jd);
    const NutationAngles n = nutation(T);
    return moonPositionWithNutation(jd, n.longitudeRad, meanObliquity(T) + n.obliquityRad);
}

BodyPosition moonPositionWithNutation(JulianDay jd, double deltaPsi, double epsilon) {
    const double T = julianCenturiesSinceJ2000(jd);
    const double T2 = T * T;
    const double T3 = T2 * T;
    const double T4 = T3 * T;
    // At T = 1 this angle has passed 1337 full turns; reducing it also keeps the wrapping loop for
    // lambda short.
    const double Lp = reducedRadiansFromDegrees(218.3164591 + 481267.88134236 * T - 0.0013268 * T2 +
                                                1.855835e-06 * T3 - 1.53388e-08 * T4);
    const double D = reducedRadiansFromDegrees(297.8502042 + 445267.1115168 * T - 0.00163 * T2 +
                                               1.831945e-06 * T3 - 8.84447e-09 * T4);
    const double M = reducedRadiansFromDegrees(357.5291092 + 35999.0502909 * T - 0.0001536 * T2 +
                                               4.083299e-08 * T3);
    const double Mp = reducedRadiansFromDegrees(134.9634114 + 477198.8676313 * T + 0.008997 * T2 +
                                                1.434741e-05 * T3 - 6.79717e-08 * T4);
    const double F = reducedRadiansFromDegrees(93.2720993 + 483202.0175273 * T - 0.0034029 * T2 -
                                               2.836075e-07 * T3 + 1.15833e-09 * T4);
    const double E = 1.0 - 0.002516 * T - 0.0000074 * T2;

    const MoonTermSums sums = moonPeriodicTerms(D, M, Mp, F, E, E * E);
    double sumL = sums.longitudeDeg;
    double sumB = sums.latitudeDeg;
    const double sumR = sums.distanceKm;

    // Additive terms for Venus, Jupiter and the flattening of the Earth, in degrees.
    const double a1 = (119.75 + 131.849 * T) * kRadiansPerDegree;
    const double a2 = (53.09 + 479264.29 * T) * kRadiansPerDegree;
    const double a3 = (313.45 + 481266.484 * T) * kRadiansPerDegree;
    // These coefficients are already in degrees, so they join the sums after the table units have
    // been scaled.
    sumL += 0.003958 * std::sin(a1) + 0.001962 * std::sin(Lp - F) + 0.000318 * std::sin(a2);
    sumB += -0.002235 * std::sin(Lp) + 0.000382 * std::sin(a3) +
            0.000350 * std::sin(a1) * std::cos(F) + 0.000127 * std::sin(Lp - Mp) -
            0.000115 * std::sin(Lp + Mp);

    double lambda = Lp + sumL * kRadiansPerDegree;
    while (lambda < 0.0)
        lambda += kTwoPi;
    const double beta = sumB * kRadiansPerDegree;
    // With only the first table row at M' = 0, this is 385000.56 - 20905.355 = 364095.205 km.
    const double distance = 385000.56 + sumR;

    // Nutation is added for the equatorial conversion only; the stored ecliptic longitude stays
    // without it.
    const EquatorialPoint q = eclipticToEquatorial(lambda + deltaPsi, beta, epsilon);
    const double theta0 = greenwichMeanSiderealTime(T);

    BodyPosition p;
    p.rightAscensionRad = q.rightAscensionRad;
    p.declinationRad = q.declinationRad;
    p.eclipticLatitudeRad = beta;
    p.eclipticLongitudeRad = lambda;
    p.distanceKm = distance;
    // East is positive and the difference is not wrapped: 10 less 350 degrees gives -340, the same
    // meridian as 20 east.
    p.below = {q.declinationRad * kDegreesPerRadian,
               (q.rightAscensionRad - theta0) * kDegreesPerRadian};
    return p;
}

} // namespace qv
