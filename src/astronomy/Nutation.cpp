/*
 * Sums a 63-term trigonometric series for the nutation in longitude and in obliquity at T Julian
 * centuries from J2000. Five polynomials in T give the fundamental angles, each reduced to a turn
 * and turned into a set of ready multiples. Each table row then picks one multiple per angle,
 * their product gives the sine and cosine of the combined argument, and the row's coefficients
 * scale these into two running sums. The sums stay in arcseconds until the return converts them to
 * radians.
 */
#include "astronomy/AngleMath.h"
#include "astronomy/AngleMultiples.h"
#include "astronomy/EarthOrientation.h"

#include <cmath>

namespace qv {

namespace {

// Meeus, Astronomical Algorithms (1991), Table 21.A: multiples of D, M, M', F and Omega, then the
// coefficients of sin (for delta psi) and cos (for delta epsilon) in 0.0001", with their T parts.
struct NutationTerm {
    // The largest multiple in the table is 3 for mp and 2 for the other four, in either sign. The
    // template arguments of the AngleMultiples in nutation() match these limits, so a row with a
    // larger multiple needs a larger argument there.
    signed char d, m, mp, f, om;
    double psi, psiT, eps, epsT;
};

constexpr NutationTerm kTerms[] = {
    {0, 0, 0, 0, 1, -171996, -174.2, 92025, 8.9},
    {-2, 0, 0, 2, 2, -13187, -1.6, 5736, -3.1},
    {0, 0, 0, 2, 2, -2274, -0.2, 977, -0.5},
    {0, 0, 0, 0, 2, 2062, 0.2, -895, 0.5},
    {0, 1, 0, 0, 0, 1426, -3.4, 54, -0.1},
    {0, 0, 1, 0, 0, 712, 0.1, -7, 0},
    {-2, 1, 0, 2, 2, -517, 1.2, 224, -0.6},
    {0, 0, 0, 2, 1, -386, -0.4, 200, 0},
    {0, 0, 1, 2, 2, -301, 0, 129, -0.1},
    {-2, -1, 0, 2, 2, 217, -0.5, -95, 0.3},
    {-2, 0, 1, 0, 0, -158, 0, 0, 0},
    {-2, 0, 0, 2, 1, 129, 0.1, -70, 0},
    {0, 0, -1, 2, 2, 123, 0, -53, 0},
    {2, 0, 0, 0, 0, 63, 0, 0, 0},
    {0, 0, 1, 0, 1, 63, 0.1, -33, 0},
    {2, 0, -1, 2, 2, -59, 0, 26, 0},
    {0, 0, -1, 0, 1, -58, -0.1, 32, 0},
    {0, 0, 1, 2, 1, -51, 0, 27, 0},
    {-2, 0, 2, 0, 0, 48, 0, 0, 0},
    {0, 0, -2, 2, 1, 46, 0, -24, 0},
    {2, 0, 0, 2, 2, -38, 0, 16, 0},
    {0, 0, 2, 2, 2, -31, 0, 13, 0},
    {0, 0, 2, 0, 0, 29, 0, 0, 0},
    {-2, 0, 1, 2, 2, 29, 0, -12, 0},
    {0, 0, 0, 2, 0, 26, 0, 0, 0},
    {-2, 0, 0, 2, 0, -22, 0, 0, 0},
    {0, 0, -1, 2, 1, 21, 0, -10, 0},
    {0, 2, 0, 0, 0, 17, -0.1, 0, 0},
    {2, 0, -1, 0, 1, 16, 0, -8, 0},
    {-2, 2, 0, 2, 2, -16, 0.1, 7, 0},
    {0, 1, 0, 0, 1, -15, 0, 9, 0},
    {-2, 0, 1, 0, 1, -13, 0, 7, 0},
    {0, -1, 0, 0, 1, -12, 0, 6, 0},
    {0, 0, 2, -2, 0, 11, 0, 0, 0},
    {2, 0, -1, 2, 1, -10, 0, 5, 0},
    {2, 0, 1, 2, 2, -8, 0, 3, 0},
    {0, 1, 0, 2, 2, 7, 0, -3, 0},
    {-2, 1, 1, 0, 0, -7, 0, 0, 0},
    {0, -1, 0, 2, 2, -7, 0, 3, 0},
    {2, 0, 0, 2, 1, -7, 0, 3, 0},
    {2, 0, 1, 0, 0, 6, 0, 0, 0},
    {-2, 0, 2, 2, 2, 6, 0, -3, 0},
    {-2, 0, 1, 2, 1, 6, 0, -3, 0},
    {2, 0, -2, 0, 1, -6, 0, 3, 0},
    {2, 0, 0, 0, 1, -6, 0, 3, 0},
    {0, -1, 1, 0, 0, 5, 0, 0, 0},
    {-2, -1, 0, 2, 1, -5, 0, 3, 0},
    {-2, 0, 0, 0, 1, -5, 0, 3, 0},
    {0, 0, 2, 2, 1, -5, 0, 3, 0},
    {-2, 0, 2, 0, 1, 4, 0, 0, 0},
    {-2, 1, 0, 2, 1, 4, 0, 0, 0},
    {0, 0, 1, -2, 0, 4, 0, 0, 0},
    {-1, 0, 1, 0, 0, -4, 0, 0, 0},
    {-2, 1, 0, 0, 0, -4, 0, 0, 0},
    {1, 0, 0, 0, 0, -4, 0, 0, 0},
    {0, 0, 1, 2, 0, 3, 0, 0, 0},
    {0, 0, -2, 2, 2, -3, 0, 0, 0},
    {-1, -1, 1, 0, 0, -3, 0, 0, 0},
    {0, 1, 1, 0, 0, -3, 0, 0, 0},
    {0, -1, 1, 2, 2, -3, 0, 0, 0},
    {2, -1, -1, 2, 2, -3, 0, 0, 0},
    {0, 0, 3, 2, 2, -3, 0, 0, 0},
    {2, -1, 0, 2, 2, -3, 0, 0, 0},
};
// Catches a row dropped or repeated while editing; it checks the count only, not the values.
static_assert(sizeof(kTerms) / sizeof(kTerms[0]) == 63);

constexpr double kTableUnit = 0.0001; // arcseconds

} // namespace

NutationAngles nutation(double T) {
    const double T2 = T * T;
    const double T3 = T2 * T;
    // The angles grow fast: D gains about 1237 turns per century. Each is therefore reduced before
    // its multiples are formed.
    const double d = reducedRadiansFromDegrees(297.8503631 + 445267.11148 * T - 0.0019142 * T2 +
                                               0.000005278 * T3);
    const double m =
        reducedRadiansFromDegrees(357.5277233 + 35999.05034 * T - 0.0001603 * T2 - 0.00000333 * T3);
    const double mp = reducedRadiansFromDegrees(134.9629814 + 477198.8673981 * T + 0.0086972 * T2 +
                                                0.00001778 * T3);
    const double f = reducedRadiansFromDegrees(93.2719103 + 483202.0175381 * T - 0.0036825 * T2 +
                                               0.000003056 * T3);
    const double om = reducedRadiansFromDegrees(125.0445222 - 1934.1362608 * T + 0.0020708 * T2 +
                                                0.00000222 * T3);
    // Built once per call, outside the loop, so that the rows only look up and multiply.
    const AngleMultiples<2> dm(d), mm(m), fm(f), omm(om);
    const AngleMultiples<3> mpm(mp);
    double psi = 0.0;
    double eps = 0.0;
    for (const NutationTerm& term : kTerms) {
        // Multiplying phasors adds their angles, so row {-2, 0, 0, 2, 2} yields the sine and
        // cosine of -2D + 2F + 2 Omega; a zero multiple leaves the product as it is.
        const Phasor argument = dm[term.d] * mm[term.m] * mpm[term.mp] * fm[term.f] * omm[term.om];
        // The first row at T = 0.1 gives -171996 - 17.42 = -172013.42 units, or -17.201342
        // arcseconds, times the sine of Omega.
        psi += (term.psi + term.psiT * T) * kTableUnit * argument.s;
        // Rows without a cosine part add nothing to the obliquity. Both coefficients are tested,
        // so a row with only a T part would still count.
        if (term.eps != 0.0 || term.epsT != 0.0)
            eps += (term.eps + term.epsT * T) * kTableUnit * argument.c;
    }
    return {psi * kRadiansPerArcsecond, eps * kRadiansPerArcsecond};
}

} // namespace qv
