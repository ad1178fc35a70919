/*
 * Sums the periodic parts of the moon's longitude, latitude and distance from two constant tables.
 * Each row combines whole multiples of four angles, and its coefficients weight the sine or cosine
 * of that combination, scaled by a power of the eccentricity factor. The sines and cosines come
 * from multiplying phasors, not from a trigonometric call per row. moonPositionWithNutation
 * supplies the angles in radians and adds the mean values and small additive terms to the sums.
 */
#include "astronomy/AngleMultiples.h"
#include "astronomy/Positions.h"

#include <cmath>
#include <cstdlib>

namespace qv {

namespace {

// Meeus, Astronomical Algorithms (1991), Table 45.A: multiples of D, M, M' and F, the coefficient
// of sin in longitude (0.000001 degree) and of cos in distance (0.001 km).
struct LongitudeDistanceTerm {
    // Multiples go down to -3, which plain char could not hold on platforms where it is unsigned.
    signed char d, m, mp, f;
    double l, r;
};

// A zero coefficient means the row has no share in that sum; the last row counts for distance
// alone.
constexpr LongitudeDistanceTerm kLongitudeDistance[] = {
    {0, 0, 1, 0, 6288774, -20905355},
    {2, 0, -1, 0, 1274027, -3699111},
    {2, 0, 0, 0, 658314, -2955968},
    {0, 0, 2, 0, 213618, -569925},
    {0, 1, 0, 0, -185116, 48888},
    {0, 0, 0, 2, -114332, -3149},
    {2, 0, -2, 0, 58793, 246158},
    {2, -1, -1, 0, 57066, -152138},
    {2, 0, 1, 0, 53322, -170733},
    {2, -1, 0, 0, 45758, -204586},
    {0, 1, -1, 0, -40923, -129620},
    {1, 0, 0, 0, -34720, 108743},
    {0, 1, 1, 0, -30383, 104755},
    {2, 0, 0, -2, 15327, 10321},
    {0, 0, 1, 2, -12528, 0},
    {0, 0, 1, -2, 10980, 79661},
    {4, 0, -1, 0, 10675, -34782},
    {0, 0, 3, 0, 10034, -23210},
    {4, 0, -2, 0, 8548, -21636},
    {2, 1, -1, 0, -7888, 24208},
    {2, 1, 0, 0, -6766, 30824},
    {1, 0, -1, 0, -5163, -8379},
    {1, 1, 0, 0, 4987, -16675},
    {2, -1, 1, 0, 4036, -12831},
    {2, 0, 2, 0, 3994, -10445},
    {4, 0, 0, 0, 3861, -11650},
    {2, 0, -3, 0, 3665, 14403},
    {0, 1, -2, 0, -2689, -7003},
    {2, 0, -1, 2, -2602, 0},
    {2, -1, -2, 0, 2390, 10056},
    {1, 0, 1, 0, -2348, 6322},
    {2, -2, 0, 0, 2236, -9884},
    {0, 1, 2, 0, -2120, 5751},
    {0, 2, 0, 0, -2069, 0},
    {2, -2, -1, 0, 2048, -4950},
    {2, 0, 1, -2, -1773, 4130},
    {2, 0, 0, 2, -1595, 0},
    {4, -1, -1, 0, 1215, -3958},
    {0, 0, 2, 2, -1110, 0},
    {3, 0, -1, 0, -892, 3258},
    {2, 1, 1, 0, -810, 2616},
    {4, -1, -2, 0, 759, -1897},
    {0, 2, -1, 0, -713, -2117},
    {2, 2, -1, 0, -700, 2354},
    {2, 1, -2, 0, 691, 0},
    {2, -1, 0, -2, 596, 0},
    {4, 0, 1, 0, 549, -1423},
    {0, 0, 4, 0, 537, -1117},
    {4, -1, 0, 0, 520, -1571},
    {1, 0, -2, 0, -487, -1739},
    {2, 1, 0, -2, -399, 0},
    {0, 0, 2, -2, -381, -4421},
    {1, 1, 1, 0, 351, 0},
    {3, 0, -2, 0, -340, 0},
    {4, 0, -3, 0, 330, 0},
    {2, -1, 2, 0, 327, 0},
    {0, 2, 1, 0, -323, 1165},
    {1, 1, -1, 0, 299, 0},
    {2, 0, 3, 0, 294, 0},
    {2, 0, -1, -2, 0, 8752},
};
static_assert(sizeof(kLongitudeDistance) / sizeof(kLongitudeDistance[0]) == 60);

// Table 45.B: multiples of D, M, M' and F and the coefficient of sin in latitude (0.000001 degree).
struct LatitudeTerm {
    signed char d, m, mp, f;
    double b;
};

// f is odd in each row here and even in each row of the other table, so turning F by half a circle
// flips the latitude sum and leaves the other two unchanged.
constexpr LatitudeTerm kLatitude[] = {
    {0, 0, 0, 1, 5128122}, {0, 0, 1, 1, 280602},  {0, 0, 1, -1, 277693}, {2, 0, 0, -1, 173237},
    {2, 0, -1, 1, 55413},  {2, 0, -1, -1, 46271}, {2, 0, 0, 1, 32573},   {0, 0, 2, 1, 17198},
    {2, 0, 1, -1, 9266},   {0, 0, 2, -1, 8822},   {2, -1, 0, -1, 8216},  {2, 0, -2, -1, 4324},
    {2, 0, 1, 1, 4200},    {2, 1, 0, -1, -3359},  {2, -1, -1, 1, 2463},  {2, -1, 0, 1, 2211},
    {2, -1, -1, -1, 2065}, {0, 1, -1, -1, -1870}, {4, 0, -1, -1, 1828},  {0, 1, 0, 1, -1794},
    {0, 0, 0, 3, -1749},   {0, 1, -1, 1, -1565},  {1, 0, 0, 1, -1491},   {0, 1, 1, 1, -1475},
    {0, 1, 1, -1, -1410},  {0, 1, 0, -1, -1344},  {1, 0, 0, -1, -1335},  {0, 0, 3, 1, 1107},
    {4, 0, 0, -1, 1021},   {4, 0, -1, 1, 833},    {0, 0, 1, -3, 777},    {4, 0, -2, 1, 671},
    {2, 0, 0, -3, 607},    {2, 0, 2, -1, 596},    {2, -1, 1, -1, 491},   {2, 0, -2, 1, -451},
    {0, 0, 3, -1, 439},    {2, 0, 2, 1, 422},     {2, 0, -3, -1, 421},   {2, 1, -1, 1, -366},
    {2, 1, 0, 1, -351},    {4, 0, 0, 1, 331},     {2, -1, 1, 1, 315},    {2, -2, 0, -1, 302},
    {0, 0, 1, 3, -283},    {2, 1, 1, -1, -229},   {1, 1, 0, -1, 223},    {1, 1, 0, 1, 223},
    {0, 1, -2, -1, -220},  {2, 1, -1, -1, -220},  {1, 0, 1, 1, -185},    {2, -1, -2, -1, 181},
    {0, 1, 2, 1, -177},    {4, 0, -2, -1, 176},   {4, -1, -1, -1, 166},  {1, 0, 1, -1, -164},
    {4, 0, 1, -1, 132},    {1, 0, -1, -1, -119},  {4, -1, 0, -1, 115},   {2, -2, 0, 1, 107},
};
static_assert(sizeof(kLatitude) / sizeof(kLatitude[0]) == 60);

constexpr double kDegreeUnit = 0.000001;
constexpr double kKilometreUnit = 0.001;

// Terms holding the sun's mean anomaly once are scaled by E, twice by E squared.
double eccentricityFactor(int m, const double (&powers)[3]) {
    // The sign of m drops out: -2 in the row {2, -2, 0, 0} picks powers[2], as 2 would. A row with
    // m beyond 2 either way would read outside the array.
    return powers[std::abs(m)];
}

} // namespace

MoonTermSums moonPeriodicTerms(double D, double M, double Mp, double F, double e, double e2) {
    // The template arguments equal the largest multiple, of either sign, in the two tables: 4 for
    // D, 2 for M, 4 for M' and 3 for F. Check them when adding a row.
    const AngleMultiples<4> d(D);
    const AngleMultiples<2> m(M);
    const AngleMultiples<4> mp(Mp);
    const AngleMultiples<3> f(F);
    const double powers[3] = {1.0, e, e2};
    double l = 0.0;
    double r = 0.0;
    for (const LongitudeDistanceTerm& t : kLongitudeDistance) {
        // Multiplying phasors adds their angles, so s and c are the sine and cosine of the row's
        // whole combination.
        const Phasor argument = d[t.d] * m[t.m] * mp[t.mp] * f[t.f];
        const double factor = eccentricityFactor(t.m, powers);
        l += factor * t.l * argument.s;
        // In the first row, M' = 0 gives a cosine of 1 and -20905355 units, which is 20905.355 km
        // nearer, while its longitude share is zero.
        r += factor * t.r * argument.c;
    }
    double b = 0.0;
    for (const LatitudeTerm& t : kLatitude) {
        const Phasor argument = d[t.d] * m[t.m] * mp[t.mp] * f[t.f];
        b += eccentricityFactor(t.m, powers) * t.b * argument.s;
    }
    // Longitude, latitude, distance: all are doubles, so a swapped pair would still compile.
    return {l * kDegreeUnit, b * kDegreeUnit, r * kKilometreUnit};
}

} // namespace qv
