#include "astronomy/Geodesy.h"
#include "ReferenceTable.h"
#include "TestPlaces.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qv {
namespace {

using test::FixedOffsetPlace;

double dms(double d, double m, double s) {
    return d + m / 60 + s / 3600;
}

// Meeus, Astronomical Algorithms, the example of chapter "The Earth's Globe": Paris to Washington.
TEST(Geodesy, ParisToWashington) {
    const FixedOffsetPlace paris(dms(48, 50, 11), dms(2, 20, 14));
    const FixedOffsetPlace washington(dms(38, 55, 17), -dms(77, 3, 56));
    EXPECT_NEAR(distanceBetweenLocations(paris, washington), 6181.63, 0.005);
    EXPECT_DOUBLE_EQ(distanceBetweenLocations(washington, paris),
                     distanceBetweenLocations(paris, washington));
    EXPECT_NEAR(bearingBetweenLocations(paris, washington), 291.80, 0.005);
    EXPECT_NEAR(bearingBetweenLocations(washington, paris), 51.77, 0.005);
}

TEST(Geodesy, SamePlaceMeridiansAndPoles) {
    const FixedOffsetPlace a(12.5, -40), south(-3, -40), north(60, -40);
    EXPECT_EQ(distanceBetweenLocations(a, a), 0.0);
    EXPECT_EQ(bearingBetweenLocations(a, a), 0.0);
    EXPECT_EQ(bearingBetweenLocations(a, south), 180.0);
    EXPECT_EQ(bearingBetweenLocations(a, north), 0.0);
    // One pole written with two longitudes, and one meridian written two ways.
    EXPECT_NEAR(distanceBetweenLocations(FixedOffsetPlace(90, 10), FixedOffsetPlace(90, 100)), 0.0,
                1e-9);
    EXPECT_NEAR(distanceBetweenLocations(FixedOffsetPlace(10, 180), FixedOffsetPlace(10, -180)),
                0.0, 1e-9);
    EXPECT_TRUE(std::isnan(distanceBetweenLocations(FixedOffsetPlace(NAN, 0), a)));
}

// Against GeographicLib's geodesics on the same ellipsoid. Andoyer's method is first order in the
// flattening: its error grows to about 0.1 km over half the globe and more near the antipode,
// where it is held to the half meridian.
TEST(Geodesy, AgreeWithGeodesics) {
    const auto rows = test::readReferenceTable("distances.tsv");
    ASSERT_GE(rows.size(), 19u);
    for (const test::Row& r : rows) {
        SCOPED_TRACE(r[0] + " " + r[1] + " -> " + r[2] + " " + r[3]);
        const FixedOffsetPlace from(std::stod(r[0]), std::stod(r[1]));
        const FixedOffsetPlace to(std::stod(r[2]), std::stod(r[3]));
        const double expected = std::stod(r[4]);
        const double distance = distanceBetweenLocations(from, to);
        EXPECT_NEAR(distance, expected, std::max(0.002, 2e-5 * expected));
        EXPECT_LE(distance, 20003.941); // the half meridian
    }
}

} // namespace
} // namespace qv
