#include "astronomy/Horizon.h"
#include "ReferenceTable.h"
#include "TestPlaces.h"
#include "astronomy/AngleMath.h"
#include "astronomy/Interpolation.h"
#include "calendar/CivilCalendar.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qv {
namespace {

TEST(Refraction, SaemundssonValues) {
    EXPECT_NEAR(atmosphericRefraction(0.0), 0.4831, 5e-5);
    EXPECT_NEAR(atmosphericRefraction(90.0), 0.0, 1e-9);
    EXPECT_NEAR(atmosphericRefraction(sunHorizonAltitude), 0.6183, 5e-5);
    // About 1' at 45 degrees.
    EXPECT_NEAR(atmosphericRefraction(45.0) * 60.0, 1.0, 0.02);
}

// The formula turns back at -1.9 degrees toward its pole at -5.11 and swings wildly below; every
// true altitude below the horizon must still give a small, finite refraction that does not grow
// as the body sinks, changes without jumps and is gone by -6 degrees.
TEST(Refraction, FadesFarBelowTheHorizon) {
    EXPECT_NEAR(atmosphericRefraction(-1.0), 0.6466, 5e-5);
    const double most = atmosphericRefraction(-1.9006387);
    double previous = atmosphericRefraction(-1.0);
    for (double h = -1.0; h >= -90.0; h -= 0.005) {
        const double r = atmosphericRefraction(h);
        ASSERT_GE(r, 0.0) << h;
        ASSERT_LE(r, most + 1e-12) << h;
        ASSERT_LT(std::fabs(r - previous), 0.002) << h;
        if (h < -1.91) {
            ASSERT_LE(r, previous) << h;
        }
        previous = r;
    }
    for (double h : {-6.0, -30.0, -90.0, -1e9})
        EXPECT_EQ(atmosphericRefraction(h), 0.0) << h;
    EXPECT_TRUE(std::isnan(atmosphericRefraction(NAN)));
}

// Below the horizon refraction models part ways; the modern ephemeris's bends light the most there
// (up to 1.5 degrees near -4, none below -9). Ours may bend less but never more, so an altitude
// below the horizon never shows higher than the ephemeris shows it, and just below the horizon,
// where the models agree, it is the same.
TEST(Refraction, NeverMoreThanAModernEphemerisBelowTheHorizon) {
    const auto rows = test::readReferenceTable("refraction.tsv");
    ASSERT_GT(rows.size(), 50u);
    for (const test::Row& r : rows) {
        const double h = std::stod(r[0]), expected = std::stod(r[1]);
        SCOPED_TRACE(h);
        EXPECT_LE(atmosphericRefraction(h), expected + 0.01);
        if (h > -1.5) {
            EXPECT_NEAR(atmosphericRefraction(h), expected, 0.03);
        }
    }
}

struct CourseCase {
    double lat1, lon1, lat2, lon2, course;
};

TEST(InitialCourse, DirectionsPolesAndCoincidentPoints) {
    const CourseCase cases[] = {
        {10, 20, -5, 20, 180}, {10, 20, 40, 20, 0}, {10, 20, 10, 20, 0},
        {0, 0, 0, 10, 90},     {0, 0, 0, -10, 270}, {0, 170, 0, -170, 90},
        {90, 0, 10, 50, 180},  {-90, 0, 10, 50, 0}, // every way from a pole
        {90, 0, 90, 120, 180}, {0, 0, 0, 180, 0},   // antipodes: no one course
        {0, 180, 0, -180, 0},                       // the same point written twice
    };
    for (const CourseCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.lat1 << "," << c.lon1 << " -> " << c.lat2 << "," << c.lon2);
        EXPECT_NEAR(initialCourse(c.lat1, c.lon1, c.lat2, c.lon2), c.course, 1e-6);
    }
}

TEST(InitialCourse, AgreesWithTheAtan2FormEverywhere) {
    for (double lat1 = -80; lat1 <= 80; lat1 += 20)
        for (double lat2 = -85; lat2 <= 85; lat2 += 17)
            for (double dlon = -170; dlon <= 170; dlon += 23) {
                const double p1 = lat1 * M_PI / 180, p2 = lat2 * M_PI / 180, dl = dlon * M_PI / 180;
                double expected = std::atan2(std::sin(dl) * std::cos(p2),
                                             std::cos(p1) * std::sin(p2) -
                                                 std::sin(p1) * std::cos(p2) * std::cos(dl)) *
                                  180 / M_PI;
                if (expected < 0) expected += 360;
                ASSERT_NEAR(initialCourse(lat1, 5.0, lat2, 5.0 + dlon), expected, 1e-6)
                    << lat1 << " " << lat2 << " " << dlon;
            }
}

TEST(Interpolation, MeeusExample3c) {
    // Declination of Mercury at three days, in arcseconds: it crosses 0 at n = -0.20127.
    EXPECT_NEAR(interpolateCrossing(-1693.4, 406.3, 2303.2, 0.0), -0.20127, 5e-6);
}

TEST(Interpolation, RecoversAParabola) {
    struct Parabola {
        double a, b, c; // y = a + b n + c n^2
        double at(double n) const { return a + b * n + c * n * n; }
    };
    for (const Parabola& p : {Parabola{-3, 5, 0.4}, Parabola{2, -4, -0.7}, Parabola{0.1, 1, 0}}) {
        const double root = (-p.b + std::sqrt(p.b * p.b - 4 * p.c * (p.a - 1.0))) / (2 * p.c);
        const double n = interpolateCrossing(p.at(-1), p.at(0), p.at(1), 1.0);
        if (p.c != 0) {
            if (std::fabs(root) <= 1) {
                EXPECT_NEAR(n, root, 1e-7);
            }
        } else {
            EXPECT_NEAR(n, (1.0 - p.a) / p.b, 1e-9);
        }
    }
    // Vertex of 1 - 2 (n - 0.3)^2.
    auto hill = [](double n) { return 1 - 2 * (n - 0.3) * (n - 0.3); };
    EXPECT_NEAR(interpolateExtremum(hill(-1), hill(0), hill(1)), 0.3, 1e-12);
}

// Where the body barely clears y0 the iteration does not settle within its six steps; the answer is
// still the parabola's crossing within the window, not a rough iterate.
TEST(Interpolation, GrazingWindowsGiveTheParabolasRoot) {
    struct Grazing {
        double vertex, clearance, curvature; // y = clearance - curvature (n - vertex)^2
        double root;
    };
    const Grazing cases[] = {
        {0.95, 0.003, 0.3, 0.85},                   // rising to a peak just inside the window
        {-0.6, 0.002, 0.01, -0.6 + std::sqrt(0.2)}, // setting just after one
        {-0.7, 0.001, 0.01, -0.7 + std::sqrt(0.1)},
    };
    for (const Grazing& g : cases) {
        auto y = [&](double n) {
            return g.clearance - g.curvature * (n - g.vertex) * (n - g.vertex);
        };
        EXPECT_NEAR(interpolateCrossing(y(-1), y(0), y(1), 0.0), g.root, 1e-9) << g.vertex;
    }
}

// Inputs that would divide by zero or leave the window still give an offset within it.
TEST(Interpolation, DefinedOutsideItsUse) {
    EXPECT_EQ(interpolateCrossing(1, 1, 1, 1), 0.0);           // flat: every n is a crossing
    EXPECT_EQ(interpolateCrossing(1, 5, 1, 0), 0.0);           // y1 = y3
    const double turning = interpolateCrossing(0, 10, 1, 0.5); // parabola's root outside
    EXPECT_GE(turning, -1.0);
    EXPECT_LE(turning, 1.0);
    EXPECT_EQ(interpolateCrossing(0, 1, 2, 100), 1.0); // never reached: the nearer end
    EXPECT_TRUE(std::isnan(interpolateCrossing(NAN, 1, 2, 1)));
    EXPECT_EQ(interpolateExtremum(1, 2, 3), 1.0); // a straight line rising
    EXPECT_EQ(interpolateExtremum(3, 2, 1), -1.0);
    EXPECT_EQ(interpolateExtremum(2, 2, 2), 0.0);
    EXPECT_EQ(interpolateExtremum(0, 0.1, 0.15), 1.0); // vertex beyond the window
    EXPECT_TRUE(std::isnan(interpolateExtremum(1, NAN, 1)));
}

TEST(BodyAltitude, SunOverheadAndBelow) {
    // At the point below the sun its altitude is 90; at the antipode -90.
    const Instant t = instantForCivil(2026, 3, 20, 12);
    const BodyPosition p = bodyPositionAt(CelestialBody::Sun, t);
    EXPECT_NEAR(bodyAltitude(CelestialBody::Sun,
                             test::FixedOffsetPlace(p.below.latitudeDeg, p.below.longitudeDeg), t),
                90.0, 1e-6);
    EXPECT_NEAR(
        bodyAltitude(CelestialBody::Sun,
                     test::FixedOffsetPlace(-p.below.latitudeDeg, p.below.longitudeDeg + 180), t),
        -90.0, 1e-6);
    // Seen from the north pole the sun's altitude is its declination.
    EXPECT_NEAR(bodyAltitude(CelestialBody::Sun, test::FixedOffsetPlace(90, 0), t),
                p.declinationRad * kDegreesPerRadian, 1e-9);
    const double azimuth = bodyAzimuth(CelestialBody::Moon, test::FixedOffsetPlace(40, -74), t);
    EXPECT_GE(azimuth, 0.0);
    EXPECT_LT(azimuth, 360.0);
}

} // namespace
} // namespace qv
