#include "map/projections/LaneMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>

// The lane functions against the library's over their whole domain in the projections: a table
// of evenly spaced arguments with the ends and the points where the reductions change case.
namespace {

#if defined(QV_AVX2_CODE)

using qv::lanes::Lanes;

// Each lane function at one argument (the other lanes hold neighbours, so that a lane's result
// cannot lean on another's).
QV_AVX2 double laneSin(double v) {
    Lanes s, c;
    qv::lanes::sinCos(Lanes{v, v + 1, -v, 0.5}, s, c);
    return s[0];
}
QV_AVX2 double laneCos(double v) {
    Lanes s, c;
    qv::lanes::sinCos(Lanes{0.25, v, v * 0.5, -v}, s, c);
    return c[1];
}
QV_AVX2 double laneAsin(double v) {
    return qv::lanes::asin(Lanes{0, 0.5, -0.25, v})[3];
}
QV_AVX2 double laneAtan2(double y, double x) {
    return qv::lanes::atan2(Lanes{y, 1, -x, x}, Lanes{x, y, 0, 2})[0];
}

// The largest difference from the library's function over `steps` + 1 arguments from `from` to
// `to`.
double worstOver(double from, double to, int steps, const std::function<double(double)>& lane,
                 double (*library)(double)) {
    double worst = 0;
    for (int i = 0; i <= steps; ++i) {
        const double v = from + (to - from) * i / steps;
        worst = std::max(worst, std::fabs(lane(v) - library(v)));
    }
    return worst;
}

constexpr double kTolerance = 1e-15; // radians, or units of a sine

TEST(LaneMath, SineAndCosineMatchTheLibraryOverTwoTurns) {
    if (!qv::lanes::available()) GTEST_SKIP() << "no AVX2";
    const double turn = 2 * qv::mapmath::kPi;
    const double sine = worstOver(-turn, turn, 400'000, laneSin, std::sin);
    const double cosine = worstOver(-turn, turn, 400'000, laneCos, std::cos);
    EXPECT_LE(sine, kTolerance);
    EXPECT_LE(cosine, kTolerance);
    // The quarter turns, where the quadrant changes.
    for (int k = -8; k <= 8; ++k) {
        const double c = k * qv::mapmath::kHalfPi;
        for (const double v :
             {std::nextafter(c, -10.0), c, std::nextafter(c, 10.0), c + 0.785, c - 0.785}) {
            EXPECT_NEAR(laneSin(v), std::sin(v), kTolerance) << v;
            EXPECT_NEAR(laneCos(v), std::cos(v), kTolerance) << v;
        }
    }
    std::printf("largest difference: sine %.3g, cosine %.3g\n", sine, cosine);
}

TEST(LaneMath, ArcSineMatchesTheLibraryAndHoldsItsArgument) {
    if (!qv::lanes::available()) GTEST_SKIP() << "no AVX2";
    const double worst = worstOver(-1, 1, 400'000, laneAsin, std::asin);
    EXPECT_LE(worst, kTolerance);
    for (const double v : {-1.0, std::nextafter(-1.0, 0.0), -0.0, 0.0, std::nextafter(1.0, 0.0),
                           1.0, 0.70710678118654752, 1e-300})
        EXPECT_NEAR(laneAsin(v), std::asin(v), kTolerance) << v;
    // Rounding may push the argument a hair past 1: held at the poles.
    EXPECT_EQ(laneAsin(1.0000000000000002), qv::mapmath::kHalfPi);
    EXPECT_EQ(laneAsin(-1.0000000000000002), -qv::mapmath::kHalfPi);
    std::printf("largest difference: arc sine %.3g\n", worst);
}

TEST(LaneMath, Atan2MatchesTheLibraryAllRound) {
    if (!qv::lanes::available()) GTEST_SKIP() << "no AVX2";
    double worst = 0;
    // Every direction, at radii from tiny to large, and the axes and diagonals exactly.
    for (const double radius : {1e-200, 1e-8, 0.3, 1.0, 7.0, 1e12}) {
        for (int i = 0; i <= 100'000; ++i) {
            const double a = -qv::mapmath::kPi + 2 * qv::mapmath::kPi * i / 100'000;
            const double y = radius * std::sin(a), x = radius * std::cos(a);
            worst = std::max(worst, std::fabs(laneAtan2(y, x) - std::atan2(y, x)));
        }
    }
    EXPECT_LE(worst, kTolerance);
    for (const double y : {-2.0, -1.0, -0.0, 0.0, 1.0, 2.0})
        for (const double x : {-2.0, -1.0, -0.0, 0.0, 1.0, 2.0})
            EXPECT_NEAR(laneAtan2(y, x), std::atan2(y, x), kTolerance) << y << "," << x;
    EXPECT_EQ(std::signbit(laneAtan2(-0.0, 1.0)), true);
    std::printf("largest difference: atan2 %.3g\n", worst);
}

#endif

} // namespace
