#include "astronomy/MoonPhases.h"

#include "astronomy/AngleMath.h"
#include "astronomy/EarthOrientation.h"
#include "astronomy/JulianDay.h"
#include "astronomy/PlaceClock.h"
#include "astronomy/Positions.h"

#include <cmath>
#include <cstdint>
#include <iterator>

namespace qv {

namespace {

constexpr double kSynodicMonth = 29.530588853;
constexpr double kFirstMeanNewMoon = 2451550.09765; // 6 January 2000

// c0 + c1 k + (c2 + c3 T + c4 T^2) T^2: the mean phase in days, then M, M', F and Omega in degrees.
using MeanPolynomial = double[5];
constexpr MeanPolynomial kMeanPhase = {kFirstMeanNewMoon, kSynodicMonth, 0.0001337, -0.00000015,
                                       0.00000000073};
constexpr MeanPolynomial kMeanArguments[4] = {
    {2.5534, 29.10535669, -0.0000218, -0.00000011, 0},
    {201.5643, 385.81693528, 0.0107438, 0.00001239, -0.000000058},
    {160.7108, 390.67050274, -0.0016341, -0.00000227, 0.000000011},
    {124.7746, -1.5637558, 0.0020691, 0.00000215, 0},
};

double evaluateMean(const MeanPolynomial& c, double k, double T) {
    return c[0] + c[1] * k + ((c[4] * T + c[3]) * T + c[2]) * T * T;
}

// The periodic terms of the three published lists (new moon, full moon, quarters), less the term
// in sin(Omega) that all share: multiples of M, M' and F, the power of E in the new and full moon
// lists and in the quarters' list, and the coefficients in days.
struct PhaseTerm {
    std::int16_t m, mp, f;
    signed char eNewFull, eQuarter;
    double newMoon, fullMoon, quarter;
};

constexpr PhaseTerm kPhaseTerms[] = {
    {0, 1, 0, 0, 0, -0.40720, -0.40614, -0.62801},
    {1, 0, 0, 1, 1, 0.17241, 0.17302, 0.17172},
    {0, 2, 0, 0, 0, 0.01608, 0.01614, 0.00862},
    {0, 0, 2, 0, 0, 0.01039, 0.01043, 0.00804},
    {-1, 1, 0, 1, 1, 0.00739, 0.00734, 0.00454},
    {1, 1, 0, 1, 1, -0.00514, -0.00515, -0.01183},
    {2, 0, 0, 2, 2, 0.00208, 0.00209, 0.00204},
    {0, 1, -2, 0, 0, -0.00111, -0.00111, -0.00180},
    {0, 1, 2, 0, 0, -0.00057, -0.00057, -0.00070},
    {1, 2, 0, 1, 1, 0.00056, 0.00056, 0.00027},
    {0, 3, 0, 0, 0, -0.00042, -0.00042, -0.00040},
    {1, 0, 2, 1, 1, 0.00042, 0.00042, 0.00032},
    {1, 0, -2, 1, 1, 0.00038, 0.00038, 0.00032},
    {-1, 2, 0, 1, 1, -0.00024, -0.00024, -0.00034},
    {2, 1, 0, 0, 2, -0.00007, -0.00007, -0.00028},
    {0, 2, -2, 0, 0, 0.00004, 0.00004, 0.00002},
    {3, 0, 0, 0, 0, 0.00004, 0.00004, 0.00003},
    {1, 1, -2, 0, 0, 0.00003, 0.00003, 0.00003},
    {0, 2, 2, 0, 0, 0.00003, 0.00003, 0.00004},
    {1, 1, 2, 0, 0, -0.00003, -0.00003, -0.00004},
    {-1, 1, 2, 0, 0, 0.00003, 0.00003, 0.00002},
    {-1, 1, -2, 0, 0, -0.00002, -0.00002, -0.00005},
    {1, 3, 0, 0, 0, -0.00002, -0.00002, -0.00002},
    {0, 4, 0, 0, 0, 0.00002, 0.00002, 0},
    {-2, 1, 0, 0, 0, 0, 0, 0.00004},
};
static_assert(sizeof(kPhaseTerms) / sizeof(kPhaseTerms[0]) == 25);

// The additional corrections for all phases: A_i = a + b k degrees (A1 also has -0.009173 T^2),
// and the coefficient of sin A_i in days.
struct PlanetaryTerm {
    double a, b, coefficient;
};

constexpr PlanetaryTerm kPlanetaryTerms[] = {
    {299.77, 0.107408, 0.000325},  {251.88, 0.016321, 0.000165}, {251.83, 26.651886, 0.000164},
    {349.42, 36.412478, 0.000126}, {84.66, 18.206239, 0.000110}, {141.74, 53.303771, 0.000062},
    {207.14, 2.453732, 0.000060},  {154.84, 7.306860, 0.000056}, {34.52, 27.261239, 0.000047},
    {207.19, 0.121824, 0.000042},  {291.34, 1.844379, 0.000040}, {161.72, 24.198154, 0.000037},
    {239.56, 25.513099, 0.000035}, {331.55, 3.592518, 0.000023},
};
static_assert(sizeof(kPlanetaryTerms) / sizeof(kPlanetaryTerms[0]) == 14);

double eccentricityPower(int power, double e) {
    return power == 2 ? e * e : (power == 1 ? e : 1.0);
}

} // namespace

JulianDay meanPhaseJulianDay(double k, double T) {
    return JulianDay{evaluateMean(kMeanPhase, k, T)};
}

PhaseMeanArguments phaseMeanArguments(double k, double T) {
    return {evaluateMean(kMeanArguments[0], k, T), evaluateMean(kMeanArguments[1], k, T),
            evaluateMean(kMeanArguments[2], k, T), evaluateMean(kMeanArguments[3], k, T)};
}

JulianDay moonPhaseJulianDay(MoonPhaseKind kind, JulianDay jd) {
    const int K = static_cast<int>(kind);
    const double lunation = std::floor((jd.days + 1.0 - kFirstMeanNewMoon) / kSynodicMonth);
    const double k = lunation + K / 4.0 + (kind == MoonPhaseKind::NewMoon ? 1.0 : 0.0);
    const double T = k / 1236.85;
    const JulianDay jde = meanPhaseJulianDay(k, T);
    const PhaseMeanArguments mean = phaseMeanArguments(k, T);
    const double M = reducedRadiansFromDegrees(mean.sunAnomalyDeg);
    const double Mp = reducedRadiansFromDegrees(mean.moonAnomalyDeg);
    const double F = reducedRadiansFromDegrees(mean.moonLatitudeArgumentDeg);
    const double omega = reducedRadiansFromDegrees(mean.nodeDeg);
    const double E = 1.0 - 0.002516 * T - 0.0000074 * T * T;
    const bool quarter = kind == MoonPhaseKind::FirstQuarter || kind == MoonPhaseKind::LastQuarter;

    double sum = 0.0;
    for (const PhaseTerm& t : kPhaseTerms) {
        const double coefficient = quarter                          ? t.quarter
                                   : kind == MoonPhaseKind::NewMoon ? t.newMoon
                                                                    : t.fullMoon;
        const double factor = eccentricityPower(quarter ? t.eQuarter : t.eNewFull, E);
        sum += factor * coefficient * std::sin(t.m * M + t.mp * Mp + t.f * F);
    }
    sum -= 0.00017 * std::sin(omega);
    if (quarter) {
        const double W = 0.00306 - 0.00038 * E * std::cos(M) + 0.00026 * std::cos(Mp) -
                         0.00002 * std::cos(Mp - M) + 0.00002 * std::cos(Mp + M) +
                         0.00002 * std::cos(2.0 * F);
        sum += kind == MoonPhaseKind::FirstQuarter ? W : -W;
    }
    for (std::size_t i = 0; i < std::size(kPlanetaryTerms); ++i) {
        const PlanetaryTerm& p = kPlanetaryTerms[i];
        double argument = p.a + p.b * k;
        if (i == 0) argument -= 0.009173 * T * T;
        sum += p.coefficient * std::sin(argument * kRadiansPerDegree);
    }
    return jde.plusDays(sum);
}

std::vector<MoonPhaseEvent> moonPhasesBetween(Instant from, Instant to) {
    std::vector<MoonPhaseEvent> phases;
    const JulianDay start = julianDayForDate(from), end = julianDayForDate(to);
    if (!start.isFinite() || !end.isFinite()) return phases;
    // Each phase of a kind gives the next phase of the following kind, so the walk starts from a
    // new moon and goes on with the first quarter.
    JulianDay jd = moonPhaseJulianDay(MoonPhaseKind::NewMoon, start.plusDays(-45.0));
    int kind = static_cast<int>(MoonPhaseKind::FirstQuarter);
    // Bounded: consecutive principal phases are more than six days apart.
    const double steps = end.daysSince(jd) / 6.0 + 2.0;
    for (double step = 0; jd < end && step < steps; ++step) {
        const JulianDay next = moonPhaseJulianDay(static_cast<MoonPhaseKind>(kind), jd);
        if (!(next > jd)) break; // no progress: a damaged phase value would loop for ever
        jd = next;
        if (start <= jd && jd < end)
            phases.push_back({static_cast<MoonPhaseKind>(kind), dateForJulianDay(jd)});
        kind = (kind + 1) % 4;
    }
    return phases;
}

double moonAge(Instant t) {
    const JulianDay jd = julianDayForDate(t);
    JulianDay newMoon = moonPhaseJulianDay(MoonPhaseKind::NewMoon, jd.plusDays(-20.0));
    if (jd < newMoon) newMoon = moonPhaseJulianDay(MoonPhaseKind::NewMoon, jd.plusDays(-40.0));
    return jd.daysSince(newMoon) * kSecondsPerDay;
}

MoonIllumination moonIllumination(const PlaceClock& place, Instant t) {
    const JulianDay jd = julianDayForDate(t);
    const BodyPosition moon = moonPosition(jd);
    const BodyPosition sun = sunPosition(jd);
    // Geocentric elongation, then the phase angle seen from the moon.
    const double psi = std::acos(std::cos(moon.eclipticLatitudeRad) *
                                 std::cos(moon.eclipticLongitudeRad - sun.eclipticLongitudeRad));
    double i = std::atan(sun.distanceKm * std::sin(psi) /
                         (moon.distanceKm - sun.distanceKm * std::cos(psi)));
    if (i < 0.0) i += kTwoPi / 2.0;
    MoonIllumination lit;
    lit.fraction = (1.0 + std::cos(i)) / 2.0;

    const double alpha = moon.rightAscensionRad;
    const double delta = moon.declinationRad;
    const double alpha0 = sun.rightAscensionRad;
    const double delta0 = sun.declinationRad;
    const double chi =
        std::atan2(std::cos(delta0) * std::sin(alpha0 - alpha),
                   std::sin(delta0) * std::cos(delta) -
                       std::cos(delta0) * std::sin(delta) * std::cos(alpha0 - alpha));
    lit.brightLimbDeg = reduceRadians(chi) * kDegreesPerRadian;
    // Hour angle from the apparent local sidereal time.
    const double H = localSiderealTime(place, t) * kRadiansPerDegree - alpha;
    const double phi = place.latitude() * kRadiansPerDegree;
    const double q =
        std::atan2(std::sin(H), std::tan(phi) * std::cos(delta) - std::sin(delta) * std::cos(H));
    lit.parallacticAngleDeg = reduceRadians(q) * kDegreesPerRadian;
    return lit;
}

} // namespace qv
