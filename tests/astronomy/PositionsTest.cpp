#include "astronomy/Positions.h"
#include "ReferenceTable.h"
#include "astronomy/AngleMath.h"
#include "astronomy/EarthOrientation.h"
#include "astronomy/JulianDay.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qv {
namespace {

double degrees(double radians) {
    return radians * kDegreesPerRadian;
}

// Meeus, Astronomical Algorithms, example 45.a: 1992 April 12, 0h.
TEST(MoonPosition, Example45a) {
    const BodyPosition p = moonPosition(JulianDay{2448724.5});
    EXPECT_NEAR(degrees(p.eclipticLongitudeRad), 133.162659, 2e-6);
    EXPECT_NEAR(degrees(p.eclipticLatitudeRad), -3.229127, 2e-6);
    EXPECT_NEAR(p.distanceKm, 368409.7, 0.05);
    EXPECT_NEAR(degrees(p.rightAscensionRad), 134.688470, 1e-5);
    EXPECT_NEAR(degrees(p.declinationRad), 13.768368, 1e-5);
    EXPECT_DOUBLE_EQ(p.below.latitudeDeg, degrees(p.declinationRad));
}

// The same example's arguments and its sum of the distance terms, which have no additive part.
TEST(MoonPosition, PeriodicTermsOfExample45a) {
    const double D = 113.842309 * kRadiansPerDegree;
    const double M = 97.643514 * kRadiansPerDegree;
    const double Mp = 5.150839 * kRadiansPerDegree;
    const double F = 219.889726 * kRadiansPerDegree;
    const double E = 1.000194;
    const MoonTermSums sums = moonPeriodicTerms(D, M, Mp, F, E, E * E);
    EXPECT_NEAR(sums.distanceKm, -16590.875, 0.002);
    // Less the additive terms of the example (A1 = 109.57, A2 = 123.78, A3 = 229.53 degrees,
    // L' = 134.290186).
    const double a1 = 109.57 * kRadiansPerDegree, a2 = 123.78 * kRadiansPerDegree,
                 a3 = 229.53 * kRadiansPerDegree, Lp = 134.290186 * kRadiansPerDegree;
    const double additiveL = 3958 * std::sin(a1) + 1962 * std::sin(Lp - F) + 318 * std::sin(a2);
    const double additiveB = -2235 * std::sin(Lp) + 382 * std::sin(a3) + 175 * std::sin(a1 - F) +
                             175 * std::sin(a1 + F) + 127 * std::sin(Lp - Mp) -
                             115 * std::sin(Lp + Mp);
    EXPECT_NEAR(sums.longitudeDeg * 1e6 + additiveL, -1127527, 2);
    EXPECT_NEAR(sums.latitudeDeg * 1e6 + additiveB, -3229126, 2);
}

struct SunCase {
    double jd, rightAscension, declination, longitude, distance, subLongitude;
};

TEST(SunPosition, KnownDays) {
    const SunCase cases[] = {
        {2451545.0, 281.2816, -23.0326, 280.3719, 0.983307, 0.8213},
        {2448908.5, 198.3803, -7.7848, NAN, 0.997662, NAN},
    };
    for (const SunCase& c : cases) {
        SCOPED_TRACE(c.jd);
        const BodyPosition p = sunPosition(JulianDay{c.jd});
        EXPECT_NEAR(degrees(p.rightAscensionRad), c.rightAscension, 1e-4);
        EXPECT_NEAR(degrees(p.declinationRad), c.declination, 1e-4);
        EXPECT_NEAR(p.distanceKm / kKilometresPerAu, c.distance, 1e-6);
        if (!std::isnan(c.longitude)) {
            EXPECT_NEAR(reduceDegrees(degrees(p.eclipticLongitudeRad)), c.longitude, 1e-4);
        }
        if (!std::isnan(c.subLongitude)) {
            EXPECT_NEAR(p.below.longitudeDeg, c.subLongitude, 1e-4);
        }
        EXPECT_EQ(p.eclipticLatitudeRad, 0.0);
        EXPECT_DOUBLE_EQ(p.below.latitudeDeg, degrees(p.declinationRad));
    }
}

// The point below each body stays in its stated range through the years.
TEST(Positions, RangesHoldThroughTheYears) {
    for (double jd = 2415020.5; jd < 2488069.5; jd += 37.3) {
        const BodyPosition sun = sunPosition(JulianDay{jd}), moon = moonPosition(JulianDay{jd});
        ASSERT_GT(sun.below.longitudeDeg, -180.0);
        ASSERT_LE(sun.below.longitudeDeg, 180.0);
        ASSERT_GT(moon.below.longitudeDeg, -360.0);
        ASSERT_LT(moon.below.longitudeDeg, 360.0);
        for (const BodyPosition* p : {&sun, &moon}) {
            ASSERT_GE(p->rightAscensionRad, 0.0);
            ASSERT_LT(p->rightAscensionRad, kTwoPi);
        }
        ASSERT_GE(moon.eclipticLongitudeRad, 0.0);
        ASSERT_LT(moon.eclipticLongitudeRad, kTwoPi + 0.17);
        ASSERT_GT(moon.distanceKm, 356000.0);
        ASSERT_LT(moon.distanceKm, 407000.0);
    }
}

double angleBetween(double a, double b) {
    return std::fabs(reduceDegrees(a - b + 180.0) - 180.0);
}

// Against a modern ephemeris from 1950 to 2050 (tools/astronomy/make_reference_tables.py). The
// sun's theory is good to about 0.01 degree; the moon's series is better, but its Julian Day is
// taken as Universal Time, which puts it behind by its motion during Delta T (up to 0.02 degree).
TEST(Positions, AgreeWithAModernEphemerisOverACentury) {
    const auto rows = test::readReferenceTable("positions.tsv");
    ASSERT_GT(rows.size(), 700u);
    for (const test::Row& r : rows) {
        SCOPED_TRACE(r[0] + " " + r[1]);
        const bool moon = r[0] == "moon";
        const JulianDay jd = julianDayForDate(instantFromUnix(std::stod(r[1])));
        const BodyPosition p = moon ? moonPosition(jd) : sunPosition(jd);
        const double tolerance = moon ? 0.03 : 0.01;
        const double declination = std::stod(r[3]);
        EXPECT_LT(angleBetween(degrees(p.rightAscensionRad), std::stod(r[2])) *
                      std::cos(declination * kRadiansPerDegree),
                  tolerance);
        EXPECT_NEAR(degrees(p.declinationRad), declination, tolerance);
        EXPECT_LT(angleBetween(p.below.longitudeDeg, std::stod(r[4])), tolerance + 0.005);
        // The sun's distance (in the table in AU) ignores the moon's pull on the Earth (about
        // 3e-5 AU).
        if (moon)
            EXPECT_NEAR(p.distanceKm, std::stod(r[5]), 25.0);
        else
            EXPECT_NEAR(p.distanceKm / kKilometresPerAu, std::stod(r[5]), 1e-4);
    }
}

TEST(AngleMath, ReductionsStayBelowATurn) {
    EXPECT_EQ(reduceDegrees(-1e-15), 0.0);
    EXPECT_EQ(reduceRadians(-1e-17), 0.0);
    EXPECT_DOUBLE_EQ(reduceDegrees(-90.0), 270.0);
    EXPECT_DOUBLE_EQ(reduceDegrees(725.0), 5.0);
    EXPECT_NEAR(reduceRadians(-kTwoPi / 4), 3 * kTwoPi / 4, 1e-15);
}

TEST(Kepler, EdgesAndBadInput) {
    EXPECT_DOUBLE_EQ(solveKepler(123.0 * kRadiansPerDegree, 0.0), 123.0 * kRadiansPerDegree);
    EXPECT_EQ(solveKepler(0.0, 0.0167), 0.0);
    // A solution satisfies Kepler's equation.
    const double E = solveKepler(57.3 * kRadiansPerDegree, 0.2);
    EXPECT_NEAR(E - 0.2 * std::sin(E), 57.3 * kRadiansPerDegree, 1e-9);
    // These must end, and say they have no answer or give a finite one.
    EXPECT_TRUE(std::isnan(solveKepler(NAN, 0.0167)));
    EXPECT_TRUE(std::isnan(solveKepler(10.0 * kRadiansPerDegree, NAN)));
    EXPECT_TRUE(std::isnan(solveKepler(INFINITY, 0.0167)));
    solveKepler(200.0 * kRadiansPerDegree, 1.0);
    solveKepler(200.0 * kRadiansPerDegree, 5.0);
}

TEST(EclipticToEquatorial, QuarterTurnOnTheEcliptic) {
    const double epsilon = 23.44 * kRadiansPerDegree;
    const EquatorialPoint q = eclipticToEquatorial(kTwoPi / 4, 0.0, epsilon);
    EXPECT_NEAR(degrees(q.rightAscensionRad), 90.0, 1e-9);
    EXPECT_NEAR(q.declinationRad, epsilon, 1e-12);
    const EquatorialPoint behind = eclipticToEquatorial(-0.1, 0.0, epsilon);
    EXPECT_GE(behind.rightAscensionRad, 0.0);
    EXPECT_LT(behind.rightAscensionRad, kTwoPi);
}

} // namespace
} // namespace qv
