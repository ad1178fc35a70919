#include "astronomy/Positions.h"
#include "astronomy/AngleMath.h"
#include "astronomy/EarthOrientation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qv {
namespace {

double degrees(double radians) {
    return radians * kDegreesPerRadian;
}

// Meeus, Astronomical Algorithms, example 45.a: 1992 April 12, 0h.
TEST(MoonPosition, Example45a) {
    BodyPosition p;
    moonPosition(p, 2448724.5);
    EXPECT_NEAR(degrees(p.eclipticLongitude), 133.162659, 2e-6);
    EXPECT_NEAR(degrees(p.eclipticLatitude), -3.229127, 2e-6);
    EXPECT_NEAR(p.distance, 368409.7, 0.05);
    EXPECT_NEAR(degrees(p.rightAscension), 134.688470, 1e-5);
    EXPECT_NEAR(p.declination, 13.768368, 1e-5);
    EXPECT_EQ(p.subLatitude, p.declination);
}

// The same example's arguments and its sum of the distance terms, which have no additive part.
TEST(MoonPosition, PeriodicTermsOfExample45a) {
    const double D = 113.842309 * kRadiansPerDegree;
    const double M = 97.643514 * kRadiansPerDegree;
    const double Mp = 5.150839 * kRadiansPerDegree;
    const double F = 219.889726 * kRadiansPerDegree;
    const double E = 1.000194;
    double sumL = 0, sumB = 0, sumR = 0;
    moonPeriodicTerms(sumL, sumB, sumR, D, M, Mp, F, E, E * E);
    EXPECT_NEAR(sumR, -16590.875, 0.002);
    // Less the additive terms of the example (A1 = 109.57, A2 = 123.78, A3 = 229.53 degrees,
    // L' = 134.290186).
    const double a1 = 109.57 * kRadiansPerDegree, a2 = 123.78 * kRadiansPerDegree,
                 a3 = 229.53 * kRadiansPerDegree, Lp = 134.290186 * kRadiansPerDegree;
    const double additiveL = 3958 * std::sin(a1) + 1962 * std::sin(Lp - F) + 318 * std::sin(a2);
    const double additiveB = -2235 * std::sin(Lp) + 382 * std::sin(a3) + 175 * std::sin(a1 - F) +
                             175 * std::sin(a1 + F) + 127 * std::sin(Lp - Mp) -
                             115 * std::sin(Lp + Mp);
    EXPECT_NEAR(sumL * 1e6 + additiveL, -1127527, 2);
    EXPECT_NEAR(sumB * 1e6 + additiveB, -3229126, 2);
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
        BodyPosition p;
        sunPosition(p, c.jd);
        EXPECT_NEAR(degrees(p.rightAscension), c.rightAscension, 1e-4);
        EXPECT_NEAR(p.declination, c.declination, 1e-4);
        EXPECT_NEAR(p.distance, c.distance, 1e-6);
        if (!std::isnan(c.longitude)) {
            EXPECT_NEAR(reduceDegrees(degrees(p.eclipticLongitude)), c.longitude, 1e-4);
        }
        if (!std::isnan(c.subLongitude)) {
            EXPECT_NEAR(p.subLongitude, c.subLongitude, 1e-4);
        }
        EXPECT_EQ(p.eclipticLatitude, 0.0);
        EXPECT_EQ(p.subLatitude, p.declination);
    }
}

// The point below each body stays in its stated range through the years.
TEST(Positions, RangesHoldThroughTheYears) {
    for (double jd = 2415020.5; jd < 2488069.5; jd += 37.3) {
        BodyPosition sun, moon;
        sunPosition(sun, jd);
        moonPosition(moon, jd);
        ASSERT_GT(sun.subLongitude, -180.0);
        ASSERT_LE(sun.subLongitude, 180.0);
        ASSERT_GT(moon.subLongitude, -360.0);
        ASSERT_LT(moon.subLongitude, 360.0);
        for (const BodyPosition* p : {&sun, &moon}) {
            ASSERT_GE(p->rightAscension, 0.0);
            ASSERT_LT(p->rightAscension, kTwoPi);
        }
        ASSERT_GE(moon.eclipticLongitude, 0.0);
        ASSERT_LT(moon.eclipticLongitude, kTwoPi + 0.17);
        ASSERT_GT(moon.distance, 356000.0);
        ASSERT_LT(moon.distance, 407000.0);
    }
}

TEST(Kepler, EdgesAndBadInput) {
    EXPECT_DOUBLE_EQ(solveKepler(123.0, 0.0), 123.0 * kRadiansPerDegree);
    EXPECT_EQ(solveKepler(0.0, 0.0167), 0.0);
    // A solution satisfies Kepler's equation.
    const double E = solveKepler(57.3, 0.2);
    EXPECT_NEAR(E - 0.2 * std::sin(E), 57.3 * kRadiansPerDegree, 1e-9);
    // These must end, and say they have no answer or give a finite one.
    EXPECT_TRUE(std::isnan(solveKepler(NAN, 0.0167)));
    EXPECT_TRUE(std::isnan(solveKepler(10.0, NAN)));
    EXPECT_TRUE(std::isnan(solveKepler(INFINITY, 0.0167)));
    solveKepler(200.0, 1.0);
    solveKepler(200.0, 5.0);
}

TEST(EclipticToEquatorial, QuarterTurnOnTheEcliptic) {
    const double epsilon = 23.44 * kRadiansPerDegree;
    double alpha = 0, delta = 0;
    eclipticToEquatorial(alpha, delta, kTwoPi / 4, 0.0, epsilon);
    EXPECT_NEAR(degrees(alpha), 90.0, 1e-9);
    EXPECT_NEAR(delta, epsilon, 1e-12);
    eclipticToEquatorial(alpha, delta, -0.1, 0.0, epsilon);
    EXPECT_GE(alpha, 0.0);
    EXPECT_LT(alpha, kTwoPi);
}

} // namespace
} // namespace qv
