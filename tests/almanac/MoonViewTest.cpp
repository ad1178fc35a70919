#include "almanac/MoonView.h"

#include "AlmanacPlaces.h"
#include "almanac/MoonRendering.h"

#include "calendar/CivilCalendar.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace qv;

namespace {

// Mean grey of the disc's left and right thirds in an image of the view or of the disc.
struct Halves {
    double left = 0, right = 0;
};
Halves halves(const QImage& image) {
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const int w = grey.width(), h = grey.height();
    double sums[2] = {0, 0};
    int counts[2] = {0, 0};
    for (int y = h / 3; y < 2 * h / 3; ++y)
        for (int x = 4; x < w - 4; ++x) {
            if (x > w / 3 && x < 2 * w / 3) continue;
            const int side = x >= 2 * w / 3;
            sums[side] += grey.constScanLine(y)[x];
            ++counts[side];
        }
    return {sums[0] / counts[0], sums[1] / counts[1]};
}

} // namespace

TEST(MoonRendering, LitShareAndShadowFollowTheIlluminatedFraction) {
    const struct {
        double k, angle;
        double share, left, width;
    } cases[] = {
        {0.0, 90.0, 0.0, 150.0, 450.0},       // new moon: the whole visible half is dark
        {1.0, 90.0, 1.0, 450.0, 150.0},       // full moon: only the far side
        {0.5, 90.0, 0.5, 300.0, 300.0},       // half: the dark part ends at the centre column
        {0.5, 270.0, 0.5, 0.0, 300.0},        // bright limb beyond 180: dark from the left edge
        {0.5, 180.0, 0.5, 300.0, 300.0},      // 180 still counts as the right-hand case
        {1.0000001, 90.0, 1.0, 450.0, 150.0}, // rounding above 1 is full, not NaN
        {-1e-9, 90.0, 0.0, 150.0, 450.0},     {NAN, 90.0, 0.0, 150.0, 450.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(moonLitShare(c.k), c.share, 1e-9) << c.k;
        const MoonShadow s = moonShadowForIllumination(c.k, c.angle);
        EXPECT_NEAR(s.left, c.left, 1e-6) << c.k << " " << c.angle;
        EXPECT_NEAR(s.width, c.width, 1e-6) << c.k << " " << c.angle;
    }
    // Asin's curve: a quarter lit (k = 0.25) lights a third of the visible half.
    EXPECT_NEAR(moonLitShare(0.25), 1.0 / 3.0, 1e-12);
}

TEST(MoonRendering, RotationSwitchesAtOneHundredEightyDegrees) {
    const double deg = M_PI / 180.0;
    EXPECT_NEAR(moonDiscRotation(180.0, 0.0), -90.0 * deg, 1e-12);
    EXPECT_NEAR(moonDiscRotation(180.5, 0.0), 89.5 * deg, 1e-12);
    EXPECT_NEAR(moonDiscRotation(270.0, 0.0), 0.0, 1e-12);
    EXPECT_NEAR(moonDiscRotation(90.0, 20.0), 20.0 * deg, 1e-12);
}

TEST(MoonRendering, ShadowLeavesAQuarterOfTheGreyAndBlendsACutColumn) {
    std::vector<std::uint8_t> map(kMoonSourceWidth * kMoonSourceHeight, 200);
    darkenMoonShadow(map.data(), {0.0, 100.5});
    EXPECT_EQ(map[0], 50);
    EXPECT_EQ(map[299 * 600 + 99], 50);
    EXPECT_EQ(map[10 * 600 + 100], 125); // half covered: 200 × (1 − 0.75 / 2)
    EXPECT_EQ(map[10 * 600 + 101], 200);
    darkenMoonShadow(map.data(), {NAN, 100.0});
    EXPECT_EQ(map[10 * 600 + 101], 200);
}

TEST(MoonRendering, BilinearSamplingClampsToTheLastRowAndColumn) {
    std::vector<std::uint8_t> map(kMoonSourceWidth * kMoonSourceHeight);
    for (int r = 0; r < kMoonSourceHeight; ++r)
        for (int c = 0; c < kMoonSourceWidth; ++c)
            map[r * 600 + c] = std::uint8_t((r % 2) * 100 + (c % 2) * 50);
    const struct {
        double x, y;
        int expected;
    } cases[] = {
        {0.0, 0.0, 0},      {1.0, 0.0, 50},     {0.5, 0.0, 25}, {0.0, 0.5, 50},
        {0.5, 0.5, 75},     {2.25, 1.0, 112},   // 100 + 0.25 × 50, cut to a whole grey
        {10.0, 299.0, 100}, {10.0, 299.7, 100}, // row 299 for both rows
        {599.5, 10.0, 50},                      // column 599 stands in for the missing 600
        {NAN, 1.0, 0},      {1.0, INFINITY, 0}, {-0.5, 1.0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(grayscaleSubpixelAtPoint({c.x, c.y}, map.data(), 600), c.expected)
            << c.x << "," << c.y;
}

TEST(MoonRendering, DiscShowsTheVisibleHalfAndLeavesTheCornersAlone) {
    // Longitude bands: the map's middle (the near side's centre) bright, its edges dark.
    std::vector<std::uint8_t> map(kMoonSourceWidth * kMoonSourceHeight);
    for (int r = 0; r < kMoonSourceHeight; ++r)
        for (int c = 0; c < kMoonSourceWidth; ++c)
            map[r * 600 + c] = c < 150 || c >= 450 ? 0 : (r < 150 ? 240 : 120);
    std::vector<std::uint8_t> disc(300 * 300, 7);
    renderMoonDisc(map.data(), disc.data(), 0.0);
    EXPECT_EQ(disc[0], 7); // a corner, outside the disc, untouched
    EXPECT_EQ(disc[299 * 300 + 299], 7);
    EXPECT_EQ(disc[60 * 300 + 150], 240); // north at the top
    EXPECT_EQ(disc[240 * 300 + 150], 120);
    EXPECT_EQ(disc[150 * 300 + 1], 120); // the limb shows the near side, not the far side
    // Turned half a turn, north is at the bottom.
    renderMoonDisc(map.data(), disc.data(), M_PI);
    EXPECT_EQ(disc[60 * 300 + 150], 120);
    EXPECT_EQ(disc[240 * 300 + 150], 240);
}

struct MoonViewTest : ::testing::Test {
    MoonViewTest() { view.resize(128, 128); }
    QImage draw(const char* key, Instant t) {
        view.setLocation(places.gazetteer->locationForKey(key));
        view.setDate(t);
        return view.grab().toImage();
    }
    AlmanacPlaces places;
    MoonView view{*places.gazetteer};
};

TEST_F(MoonViewTest, LitLimbFacesTheSunAsSeenFromThePlace) {
    // A day after first quarter (2026-03-25 19:18 GMT by python3-ephem), 00:30 GMT: the moon
    // stands high in New York's south-western sky, lit on its right; the morning after last
    // quarter (2026-03-11 09:38 GMT), 11:30 GMT, it is lit on its left. From Cape Town, south
    // of the moon, the waxing moon is lit on its left.
    const struct {
        const char* place;
        Instant t;
        bool waxing, litOnRight;
    } cases[] = {
        {"1", instantForCivil(2026, 3, 27, 0, 30), true, true},
        {"1", instantForCivil(2026, 3, 12, 11, 30), false, false},
        {"3", instantForCivil(2026, 3, 26, 19, 0), true, false},
    };
    for (const auto& c : cases) {
        const QImage image = draw(c.place, c.t);
        const Halves h = halves(image);
        if (c.litOnRight)
            EXPECT_GT(h.right, 2.0 * h.left + 10.0) << c.place << " " << c.t;
        else
            EXPECT_GT(h.left, 2.0 * h.right + 10.0) << c.place << " " << c.t;
        EXPECT_GT(view.percent(), 0.3);
        EXPECT_LT(view.percent(), 0.9);
        // The bright limb's position angle is the same from every place: west of north while
        // the moon waxes.
        EXPECT_EQ(view.trueAngle() > 180.0, c.waxing) << c.place;
        // Outside the disc the inset stays black.
        EXPECT_EQ(qGray(image.pixel(5, 5)), 0);
    }
}

TEST_F(MoonViewTest, BelowTheHorizonShowsWordsInsteadOfTheDisc) {
    // 2026-03-08 19:00 GMT: the moon set in New York at 13:22 GMT and rises after midnight.
    const QImage image = draw("1", instantForCivil(2026, 3, 8, 19, 0));
    EXPECT_EQ(qGray(image.pixel(64, 20)), 0); // where the disc's upper part would be
    int bright = 0;
    for (int y = 128 - 56 - 14; y < 128 - 56 + 4; ++y)
        for (int x = 0; x < 128; ++x)
            bright += qGray(image.pixel(x, y)) > 100;
    EXPECT_GT(bright, 20); // the text "Below Horizon" near its baseline
}

TEST_F(MoonViewTest, DiscOfAUniformMapIsDarkOnTheSideAwayFromTheSun) {
    view.setLocation(places.gazetteer->locationForKey("1"));
    view.setDate(instantForCivil(2026, 3, 27, 0, 30));
    view.grab(); // a redraw sets the fraction and angles
    QImage uniform(600, 300, QImage::Format_Grayscale8);
    uniform.fill(200);
    const QImage disc = view.renderDisc(uniform);
    ASSERT_EQ(disc.size(), QSize(300, 300));
    EXPECT_EQ(qGray(disc.pixel(0, 0)), 0);
    const Halves h = halves(disc);
    EXPECT_GT(h.right, 150.0);
    EXPECT_LT(h.left, 100.0);
}
