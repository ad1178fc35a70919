/*
 * Compares the Earth's orientation angles with published worked examples, then checks properties
 * that must hold for other inputs. A civil date becomes an Instant, then a Julian Day, then T in
 * Julian centuries from J2000, which the nutation, obliquity and Greenwich functions take. Those
 * return radians, while localSiderealTime takes a place and an Instant and gives degrees. The last
 * test covers the power and polynomial helpers on their own.
 */
#include "astronomy/EarthOrientation.h"
#include "TestPlaces.h"
#include "astronomy/AngleMath.h"
#include "astronomy/AstroText.h"
#include "astronomy/JulianDay.h"
#include "astronomy/Polynomial.h"
#include "calendar/CivilCalendar.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

double arcseconds(double radians) {
    return radians / kRadiansPerArcsecond;
}

// Meeus, example 21.a: 1987 April 10, 0h.
TEST(EarthOrientation, NutationAndObliquityOfExample21a) {
    const double T = -0.127296372348;
    const NutationAngles n = nutation(T);
    EXPECT_NEAR(arcseconds(n.longitudeRad), -3.788, 0.0005);
    EXPECT_NEAR(arcseconds(n.obliquityRad), 9.443, 0.0005);
    // 23 26' 27.407" mean, 23 26' 36.850" true.
    EXPECT_NEAR(arcseconds(meanObliquity(T)), 84387.407, 0.001);
    // True obliquity is the mean plus the nutation in obliquity: 84387.407 + 9.443 = 84396.850.
    EXPECT_NEAR(arcseconds(meanObliquity(T) + n.obliquityRad), 84396.850, 0.001);
    EXPECT_NEAR(arcseconds(meanObliquity(0)), 84381.448, 1e-9);
}

// Meeus, examples 11.a and 11.b.
TEST(EarthOrientation, SiderealTimeOfExamples11aAnd11b) {
    const Instant midnight = instantForCivil(1987, 4, 10);
    const double T0 = julianCenturiesSinceJ2000(julianDayForDate(midnight));
    EXPECT_NEAR(T0, -0.127296372348, 1e-12);
    // 13h 10m 46.3668s mean.
    EXPECT_NEAR(greenwichMeanSiderealTime(T0) * kDegreesPerRadian, 197.693195, 1e-6);
    // 8h 34m 57.0896s at 19:21:00.
    const double T1 =
        julianCenturiesSinceJ2000(julianDayForDate(midnight.plusSeconds(19 * 3600 + 21 * 60)));
    EXPECT_NEAR(greenwichMeanSiderealTime(T1) * kDegreesPerRadian, 128.7378734, 1e-6);
    // 13h 10m 46.1351s apparent.
    const test::FixedOffsetPlace greenwich(51.48, 0.0);
    // Nutation separates this from the mean value above: -3.788" times the cosine of the obliquity
    // is about -0.000965 degrees, and 197.693195 becomes 197.692230.
    EXPECT_NEAR(localSiderealTime(greenwich, midnight), 197.6922296, 2e-6);
    // The seconds, 46.1351, round to the nearest hundredth; truncation would give 46.13.
    EXPECT_EQ(hoursStringForDegrees(197.69222972), "13:10:46.14");
}

TEST(EarthOrientation, LocalSiderealTimeAddsEastLongitudeWithinOneTurn) {
    const Instant t = instantForCivil(2026, 12, 18, 9, 30);
    const double atGreenwich = localSiderealTime(test::FixedOffsetPlace(0, 0), t);
    for (double longitude : {-179.5, -77.0366, 0.5, 139.69, 180.0}) {
        const double lst = localSiderealTime(test::FixedOffsetPlace(10, longitude), t);
        EXPECT_GE(lst, 0.0);
        EXPECT_LT(lst, 360.0);
        // The half turn added before reducing and removed after it brings a difference of -360, 0
        // or 360 to 0, so rounding cannot turn a tiny negative error into nearly 360.
        EXPECT_NEAR(reduceDegrees(lst - atGreenwich - longitude + 180.0) - 180.0, 0.0, 1e-9);
    }
}

TEST(EarthOrientation, SiderealTimeStaysInOneTurnFarFromJ2000) {
    for (double T : {-20.0, -1.0, 0.0, 0.5, 10.0}) {
        const double theta = greenwichMeanSiderealTime(T);
        EXPECT_GE(theta, 0.0);
        EXPECT_LT(theta, kTwoPi);
    }
}

TEST(Polynomial, PowersAndHornersRule) {
    // The exponent comes first: (3, 2.0) is 2 cubed, 8, not 9.
    EXPECT_EQ(integerPower(0, 7.5), 1.0);
    EXPECT_EQ(integerPower(3, 2.0), 8.0);
    // A negative exponent gives 1, not the reciprocal 0.25.
    EXPECT_EQ(integerPower(-2, 2.0), 1.0);
    EXPECT_EQ(integerPower(2, -1.5), 2.25);
    const double c[] = {1.0, -2.0, 0.5, 3.0};
    const double x = 1.7;
    // The second argument is the highest degree, one less than the number of coefficients.
    EXPECT_DOUBLE_EQ(evaluatePolynomial(c, 3, x), 1.0 - 2.0 * x + 0.5 * x * x + 3.0 * x * x * x);
    EXPECT_EQ(evaluatePolynomial(c, 0, x), 1.0);
    // Degree -1 means no terms, hence a sum of 0.
    EXPECT_EQ(evaluatePolynomial(c, -1, x), 0.0);
}

} // namespace
} // namespace qv
