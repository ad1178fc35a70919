#include "palette/DaylightView.h"

#include "astronomy/Horizon.h"
#include "calendar/CivilCalendar.h"
#include "places/LocationClock.h"
#include "places/PlacesFixture.h"
#include "support/PinnedClock.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace qv;

namespace {

const QColor kDay(196, 216, 254), kCivil(137, 171, 240), kNautical(80, 121, 206),
    kAstro(37, 79, 162), kNight(7, 35, 92), kRed(255, 0, 0), kDarkRed(204, 0, 0);

struct DaylightPlaces : PlacesFixture {
    DaylightPlaces() {
        zones.append(zone("Europe/Oslo", "+01:00", "", "", "", "Norway"));
        QVariantMap oslo = place("1", "Oslo", "Europe/Oslo");
        oslo["Latitude"] = "59.91";
        oslo["Longitude"] = "10.75";
        QVariantMap north = place("2", "Longyearbyen", "Europe/Oslo");
        north["Latitude"] = "78.22";
        north["Longitude"] = "15.65";
        QVariantMap south = north;
        south["LocationID"] = "3";
        south["Latitude"] = "-78.22";
        corePlaces = {oslo, north, south};
        writeResources();
        open();
    }
};

struct DaylightViewTest : ::testing::Test {
    DaylightViewTest() { view.resize(242, 20); }
    // The view drawn for a place at a local wall-clock time.
    QImage draw(const char* key, int year, int month, int day, int hour, int minute = 0) {
        view.setLocation(places.gazetteer->locationForKey(key));
        view.setDate(localDateForCivil(year, month, day, hour, minute));
        return view.grab().toImage();
    }
    QColor at(const QImage& image, int x) { return image.pixelColor(x, view.height() / 2); }
    DaylightPlaces places;
    DaylightView view{*places.gazetteer};
};

} // namespace

TEST_F(DaylightViewTest, ColumnsFollowTheSunsAltitudeThroughTheLocalDay) {
    // Oslo on 18 December 2026, zone +01:00: column c shows (c - 1) / 240 of the day from local
    // midnight. Altitudes (no refraction) from python3-ephem, each well inside its band.
    const QImage image = draw("1", 2026, 12, 18, 3);
    const struct {
        int column;
        double altitude; // degrees, for the reader
        QColor color;
    } cases[] = {
        {1, -53.39, kNight},   {70, -15.22, kAstro},  {79, -9.15, kNautical},
        {89, -3.23, kCivil},   {120, 6.60, kDay},     {160, -4.61, kCivil},
        {176, -14.86, kAstro}, {200, -32.59, kNight}, {240, -53.33, kNight},
    };
    for (const auto& c : cases)
        EXPECT_EQ(at(image, c.column), c.color) << c.column << " at " << c.altitude;
    // 03:00 is 3/24 of the day: the marker at 240 * 3/24 = 30, its dark line just right.
    EXPECT_EQ(at(image, 30), kRed);
    EXPECT_EQ(at(image, 31), kDarkRed);
    // The bevel: shadow on the left and top, highlight on the right and bottom.
    const QPalette& p = view.palette();
    const QRgb shadow = p.color(QPalette::Dark).rgb(), light = p.color(QPalette::Light).rgb();
    EXPECT_EQ(at(image, 0).rgb(), shadow);
    EXPECT_EQ(image.pixel(100, 0), shadow);
    EXPECT_EQ(at(image, 241).rgb(), light);
    EXPECT_EQ(image.pixel(100, view.height() - 1), light);
}

TEST_F(DaylightViewTest, MarkerAtNoonStandsMidStrip) {
    const QImage image = draw("1", 2026, 12, 18, 12);
    EXPECT_EQ(at(image, 120), kRed);
    EXPECT_EQ(at(image, 121), kDarkRed);
    EXPECT_EQ(at(image, 119), kDay);
    EXPECT_EQ(at(image, 122), kDay);
}

TEST_F(DaylightViewTest, PolarNightAndPolarDay) {
    const struct {
        const char* key;
        int month;
        std::set<QRgb> colors;
    } cases[] = {
        {"2", 12, {kNautical.rgb(), kAstro.rgb(), kNight.rgb()}},
        {"2", 6, {kDay.rgb()}},
        {"3", 6, {kNautical.rgb(), kAstro.rgb(), kNight.rgb()}},
        {"3", 12, {kDay.rgb()}},
    };
    for (const auto& c : cases) {
        const QImage image = draw(c.key, 2026, c.month, 18, 23, 59); // marker at 239 and 240
        std::set<QRgb> seen;
        for (int x = 1; x <= 238; ++x)
            seen.insert(at(image, x).rgb());
        EXPECT_EQ(seen, c.colors) << c.key << " in month " << c.month;
    }
}

// Every column shows the band of the sun's altitude at its own moment, worked out here column by
// column: at the edges of polar day and night the sun only grazes an edge for a few columns.
TEST_F(DaylightViewTest, EveryColumnShowsTheBandOfItsOwnAltitude) {
    const int dates[][2] = {{3, 20}, {4, 19}, {4, 21}, {8, 24}, {10, 25}, {12, 18}, {6, 18}};
    for (const char* key : {"1", "2", "3"})
        for (const auto& date : dates)
            for (const int width : {242, 503, 1001}) {
                view.resize(width, 20);
                const QImage image = draw(key, 2026, date[0], date[1], 23, 59); // marker at the end
                const LocationRef location = places.gazetteer->locationForKey(key);
                const LocationClock place(location);
                const Instant midnight =
                    place.gmtForLocalMidnight(localDateForCivil(2026, date[0], date[1], 23, 59));
                const int n = width - 2;
                int wrong = 0;
                for (int c = 1; c <= n - 2; ++c) {
                    const double altitude = bodyAltitude(
                        CelestialBody::Sun, place, midnight.plusSeconds((c - 1.0) / n * 86400.0));
                    wrong += at(image, c) != view.colorForAltitude(altitude);
                }
                EXPECT_EQ(wrong, 0)
                    << key << " on " << date[0] << "-" << date[1] << ", " << width << " wide";
            }
}

TEST_F(DaylightViewTest, WithoutADateTheMarkerShowsThePlacesCurrentTime) {
    view.setLocation(places.gazetteer->locationForKey("1"));
    view.setDate(std::nullopt);
    // 2026-05-04 13:30 GMT; Oslo's zone is one hour east of GMT all year: 14:30, pixel 145.
    const PinnedClock pinned(instantForCivil(2026, 5, 4, 13, 30));
    const QImage image = view.grab().toImage();
    const int expected = 145;
    int red = -1;
    for (int x = 0; x < 242; ++x)
        if (at(image, x) == kRed) red = x;
    EXPECT_NEAR(red, expected, 1);
}

TEST_F(DaylightViewTest, NoPlaceKeepsTheLastOne) {
    EXPECT_EQ(view.location()->name(), QString::fromUtf8("Default Location, 0°N 0°E"));
    EXPECT_FALSE(view.date().has_value());
    const LocationRef oslo = places.gazetteer->locationForKey("1");
    view.setLocation(oslo);
    view.setLocation(nullptr);
    EXPECT_EQ(view.location(), oslo);
}

// On a screen of two device pixels per point every column fills both of its device pixels, the
// bevel included: no stripes of the background between them.
TEST_F(DaylightViewTest, TwoDevicePixelsPerPointLeaveNoStripes) {
    view.setLocation(places.gazetteer->locationForKey("1"));
    view.setDate(localDateForCivil(2026, 12, 18, 3, 0));
    const int w = view.width(), h = view.height();
    QImage image(2 * w, 2 * h, QImage::Format_ARGB32);
    image.setDevicePixelRatio(2);
    const QColor background(1, 255, 1); // in no band, marker or bevel
    image.fill(background);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const int mid = h; // a device row halfway down
    for (int x = 0; x < 2 * w; ++x)
        ASSERT_NE(image.pixelColor(x, mid), background) << "device column " << x;
    for (int y = 0; y < 2 * h; ++y)
        ASSERT_NE(image.pixelColor(2 * 100, y), background) << "device row " << y;
    // Each column of the day is two device pixels of one colour.
    for (int c = 1; c < w - 1; ++c)
        EXPECT_EQ(image.pixelColor(2 * c, mid), image.pixelColor(2 * c + 1, mid)) << c;
}

// The day's colours are worked out once and kept; a place moved to the other hemisphere shows
// its new day, not the kept one.
TEST_F(DaylightViewTest, AMovedPlaceShowsItsNewDay) {
    const LocationRef north = places.gazetteer->locationForKey("2"); // Longyearbyen, 78.22°N
    const auto colors = [&] {
        view.setLocation(north);
        const QImage image = view.grab().toImage();
        std::set<QRgb> seen;
        for (int x = 1; x <= 238; ++x)
            seen.insert(at(image, x).rgb());
        return seen;
    };
    view.setDate(localDateForCivil(2026, 12, 18, 23, 59));
    EXPECT_EQ(colors(), (std::set<QRgb>{kNautical.rgb(), kAstro.rgb(), kNight.rgb()}));
    north->setLatitude("-78.22");
    EXPECT_EQ(colors(), std::set<QRgb>{kDay.rgb()}); // the polar day of the south
}
