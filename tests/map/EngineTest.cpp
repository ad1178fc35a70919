// The map engine's frame: centring, shading, pacing, and defined pixels for every odd input.

#include "MapTestHost.h"

#include "calendar/CivilCalendar.h"
#include "map/CacheSampler.h"
#include "map/MapCodes.h"
#include "map/MapEngine.h"
#include "map/MapEngineWorkers.h"
#include "map/Shading.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The sub-solar point by the low-precision formulas of the Astronomical Almanac (good to about a
// hundredth of a degree), independent of the engine's own sun.
qv::GeoPoint subSolarPoint(qv::Instant t) {
    const double n = t.seconds / 86400.0 + 2451910.5 - 2451545.0;
    const double L = 280.460 + 0.9856474 * n, g = (357.528 + 0.9856003 * n) * kDeg;
    const double lambda = (L + 1.915 * std::sin(g) + 0.020 * std::sin(2 * g)) * kDeg;
    const double eps = (23.439 - 0.0000004 * n) * kDeg;
    const double ra = std::atan2(std::cos(eps) * std::sin(lambda), std::cos(lambda)) / kDeg;
    const double dec = std::asin(std::sin(eps) * std::sin(lambda)) / kDeg;
    const double gmst = 280.46061837 + 360.98564736629 * n;
    return {dec, std::remainder(ra - gmst, 360.0)};
}

void renderFrame(MapTestHost& host) {
    qv::MapEngine engine(host);
    engine.applyParameters();
    engine.projectionDispatch();
    engine.renderPixels();
}

std::uint32_t rgb(const std::uint8_t* p) {
    return std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// The day-night line of a shaded equirectangular world lies where the independent sun puts it.
TEST(MapEngine, TerminatorLiesWhereTheSunPutsIt) {
    const auto cache = uniformCache(0xFFFFFF, 0x808080, 0x000000);
    for (const qv::Instant t :
         {qv::instantForCivil(2024, 6, 20, 14, 30), qv::instantForCivil(2025, 12, 5, 3, 10)}) {
        MapTestHost host(1440, 720);
        host.cache = cache.data();
        host.clock = t;
        renderFrame(host);
        // The frame shows the sky at the end of its paced interval, one minute on.
        const qv::GeoPoint sun = subSolarPoint(t.plusSeconds(60));
        const double h = 359.5, cx = 719.5, tanDec = std::tan(sun.latitude * kDeg);
        const auto expectedRow = [&](double x) {
            const double lon = 90 * (x - cx) / h;
            const double lat = std::atan(-std::cos((lon - sun.longitude) * kDeg) / tanDec) / kDeg;
            return h - lat / 90 * h;
        };
        double worst = 0;
        for (std::uint32_t x = 0; x < 1440; x += 7) {
            // Where the column's brightness passes that of the horizon (0.75 of full day).
            const double level = 0.75 * 255;
            double found = kNaN;
            for (std::uint32_t y = 0; y + 1 < 720; ++y) {
                const double a = host.pixel(x, y)[1], b = host.pixel(x, y + 1)[1];
                if ((a - level) * (b - level) <= 0 && a != b) {
                    found = y + (level - a) / (b - a);
                    break;
                }
            }
            ASSERT_FALSE(std::isnan(found)) << "column " << x;
            const double slope = expectedRow(x + 0.5) - expectedRow(x - 0.5);
            const double off = std::fabs(found - expectedRow(x)) / std::sqrt(1 + slope * slope);
            worst = std::max(worst, off);
        }
        EXPECT_LT(worst, 1.5) << "pixels from the terminator";
        std::printf("terminator at most %.2f pixels from the independent sun's\n", worst);
    }
}

// A pixel's point is packed as two 16-bit fractions; a point with no value stays off the map.
TEST(MapBuffers, PointsArePackedOrLeftOffTheMap) {
    const struct {
        double lat, lon;
        bool onMap;
        std::uint32_t word, mask = 0xFFFFFFFF;
    } cases[] = {
        {90, -180, true, 0},
        {-90, 0, true, 65535u | 32768u << 16},
        {0, 0, true, 32768u | 32768u << 16},
        {0, 180, true, 32768u},            // 180 E is 180 W
        {0, -540, true, 32768u},           // any number of turns
        {95, 90, true, 0u | 49151u << 16}, // beyond the pole: held at the pole
        {0, 1e300, true, 32768u, 0xFFFF},  // too large to reduce: some longitude of the world
        {kNaN, 0, false, 0},
        {0, INFINITY, false, 0},
    };
    for (const auto& c : cases) {
        std::uint8_t earth[4] = {0, 1, 2, 3};
        std::uint32_t word = 0xDEADBEEF;
        qv::MapBuffers b{earth, &word, 1, 1, nullptr};
        b.setPixelGeoPoint(0, 0, c.lat, c.lon);
        EXPECT_EQ(earth[0], c.onMap ? 0xFF : 0x00) << c.lat << "," << c.lon;
        EXPECT_EQ(word & c.mask, c.onMap ? c.word : 0xDEADBEEF & c.mask) << c.lat << "," << c.lon;
    }
}

TEST(Shading, WeightsAtTheirLimits) {
    struct Case {
        double altitude, day, moon;
    };
    const Case cases[] = {
        {6, 1, 1},
        {6.0001, 1, 1},
        {0, 0.75, 0},
        {-12, 0, 0},
        {-12.5, 0, 0},
        {3, 1 - 27.0 / 864, 0.25},
        {-6, 0.75 * 36 / 144, 0},
        {kNaN, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(qv::dayWeight(c.altitude), c.day) << c.altitude;
        EXPECT_DOUBLE_EQ(qv::moonWeight(c.altitude), c.moon) << c.altitude;
    }
}

TEST(Sampler, BilinearAndHeldInsideTheFile) {
    std::vector<std::uint8_t> file(qv::cache::kFileSize, 0);
    using qv::cache::byteOffset;
    file[byteOffset(10, 20, 1, 0)] = 0;
    file[byteOffset(11, 20, 1, 0)] = 100;
    file[byteOffset(10, 21, 1, 0)] = 200;
    file[byteOffset(11, 21, 1, 0)] = 50;
    std::uint32_t lunar = 0;
    qv::getInterleavedPixelsAtPoint({10.25, 20.5}, file.data(), nullptr, &lunar, nullptr);
    EXPECT_EQ(lunar >> 16, 94u); // 12.5 + 75 + 6.25 rounded
    // The last real pixel reads the repeated column and row; points beyond and NaN are held at
    // the edge instead of reading outside the file.
    file[byteOffset(2699, 1349, 0, 2)] = 7;
    file[byteOffset(0, 0, 0, 2)] = 9;
    const struct {
        qv::DoublePoint p;
        std::uint32_t blue;
    } cases[] = {{{2699, 1349}, 7}, {{1e9, 1e9}, 7}, {{kNaN, kNaN}, 9}, {{-5, -1e300}, 9}};
    for (const auto& c : cases) {
        std::uint32_t solar = 0;
        qv::getInterleavedPixelsAtPoint(c.p, file.data(), &solar, nullptr, nullptr);
        EXPECT_EQ(solar & 0xFF, c.blue) << c.p.x << "," << c.p.y;
    }
}

TEST(MapEngine, GlobeRimFadesIntoTheBackground) {
    const auto cache = uniformCache(0xFAFAFA, 0, 0);
    MapTestHost host(401, 401);
    host.cache = cache.data();
    host.params.displayProjection = qv::ProjectionKind::Globe;
    host.params.displayShading = qv::ShadingKind::NoNight;
    renderFrame(host);
    EXPECT_EQ(rgb(host.pixel(200, 200)), 0xFAFAFAu);
    EXPECT_EQ(rgb(host.pixel(397, 200)), 0xFAFAFAu) << "197 pixels out: still the map";
    EXPECT_EQ(rgb(host.pixel(200, 0)), 0x0A141Eu) << "on the rim: the background";
    EXPECT_EQ(rgb(host.pixel(0, 0)), 0x0A141Eu) << "off the disc";
    const std::uint8_t red = host.pixel(200 + 198, 200 + 14)[1]; // 198.49 out: half and half
    EXPECT_NEAR(red, 130.5, 1);
    for (std::size_t i = 0; i < host.earth.size(); i += 4)
        ASSERT_EQ(host.earth[i], 0xFF);
}

TEST(MapEngine, BrightnessIsHeldWithinAByte) {
    const auto cache = uniformCache(0xC86432, 0, 0);
    const struct {
        int brightness;
        std::uint32_t colour;
    } cases[] = {{100, 0xC86432}, {50, 0x643219}, {250, 0xFFFA7D}, {0, 0}, {-40, 0}};
    for (const auto& c : cases) {
        MapTestHost host(8, 4);
        host.cache = cache.data();
        host.params.displayShading = qv::ShadingKind::NoNight;
        host.params.displayBrightness = c.brightness;
        renderFrame(host);
        EXPECT_EQ(rgb(host.pixel(3, 2)), c.colour) << c.brightness;
    }
}

TEST(MapEngine, CentringFollowsTheSunTheMoonOrThePlace) {
    MapTestHost host(4, 4);
    host.clock = qv::instantForCivil(2025, 3, 1, 8, 0);
    host.params.displayGeoLocation = qv::GeoPoint{-33.9, 151.2};
    qv::MapEngine engine(host);
    using C = qv::CenteringKind;
    const auto centreFor = [&](C code) {
        host.params.displayCentering = code;
        engine.applyParameters();
        engine.setCenter();
        return qv::GeoPoint{engine.viewLat(), engine.viewLon()};
    };
    const qv::GeoPoint sun = centreFor(C::Sun), moon = centreFor(C::Moon);
    EXPECT_NEAR(sun.latitude, subSolarPoint(host.clock.plusSeconds(60)).latitude, 0.02);
    EXPECT_NEAR(
        std::remainder(sun.longitude - subSolarPoint(host.clock.plusSeconds(60)).longitude, 360), 0,
        0.02);
    const auto away = [](double lon) { return lon >= 0 ? lon - 180 : lon + 180; };
    const auto wrap = [](double lon) { return lon - 360 * std::floor(lon / 360); };
    const struct {
        C code;
        double lat, lon;
    } cases[] = {
        {C::Origin, 0, 0},
        {C::SunAntipode, -sun.latitude, away(sun.longitude)},
        {C::MoonAntipode, -moon.latitude, away(moon.longitude)},
        {C::SunMorning, 0, wrap(sun.longitude - 90)},
        {C::SunNoon, 0, sun.longitude},
        {C::SunEvening, 0, wrap(sun.longitude + 90)},
        {C::MoonRising, 0, wrap(moon.longitude - 90)},
        {C::MoonSetting, 0, wrap(moon.longitude + 90)},
        {C::Place, -33.9, 151.2},
        {C(99), -33.9, 151.2}, // an unknown code keeps the last centre
    };
    for (const auto& c : cases) {
        const qv::GeoPoint got = centreFor(c.code);
        EXPECT_DOUBLE_EQ(got.latitude, c.lat) << int(c.code);
        EXPECT_DOUBLE_EQ(got.longitude, c.lon) << int(c.code);
    }
    // A place without numbers, or beyond the pole, still gives a centre on the globe.
    host.params.displayGeoLocation = qv::GeoPoint{kNaN, INFINITY};
    EXPECT_EQ(centreFor(C::Place).latitude, 0);
    EXPECT_EQ(centreFor(C::Place).longitude, 0);
    host.params.displayGeoLocation = qv::GeoPoint{120, 10};
    EXPECT_EQ(centreFor(C::Place).latitude, 90);
    host.params.displayGeoLocation.reset();
    EXPECT_EQ(centreFor(C::Place).latitude, 0);
}

// After the first frame the rows are spread evenly over the update interval of the pacing clock,
// wherever the wall clock stands; a stop ends the frame after its row and leaves the later rows
// as the projection marked them.
TEST(MapEngine, RowsArePacedAndAStopEndsTheFrame) {
    const auto cache = uniformCache(0xFFFFFF, 0, 0);
    MapTestHost host(20, 10);
    host.cache = cache.data();
    host.clock = qv::Instant::fromSeconds(8e8);
    host.pace = 1000;
    host.immediately = false;
    host.params.displayUpdateFrequency = 2;
    renderFrame(host);
    ASSERT_EQ(host.deadlines.size(), 10u);
    for (int k = 0; k < 10; ++k)
        EXPECT_DOUBLE_EQ(host.deadlines[k], 1000 + (k + 1) * 12.0);

    MapTestHost first(20, 10);
    first.cache = cache.data();
    first.pace = 1000;
    renderFrame(first);
    for (const double d : first.deadlines)
        EXPECT_EQ(d, 1000) << "the first frame is not paced";

    MapTestHost stopped(20, 10);
    stopped.cache = cache.data();
    stopped.params.displayProjection = qv::ProjectionKind::Mollweide;
    stopped.stopAfterRows = 4;
    qv::MapEngine engine(stopped);
    engine.applyParameters();
    engine.projectionDispatch();
    const std::vector<std::uint8_t> marked = stopped.earth;
    engine.renderPixels();
    EXPECT_EQ(engine.scanLine(), 0);
    EXPECT_EQ(stopped.deadlines.size(), 4u);
    EXPECT_EQ(stopped.pixel(0, 3)[0], 0xFF) << "painted rows are opaque";
    for (std::size_t i = 4 * 20 * 4; i < marked.size(); ++i)
        EXPECT_EQ(stopped.earth[i], marked[i]);
}

// A stop during the projection ends it after a row, and the view it left is not kept: the
// next frame projects every pixel again and draws what a fresh engine draws.
TEST(MapEngine, AStopDuringTheProjectionKeepsNoView) {
    const auto cache = uniformCache(0xFFFFFF, 0x404040, 0);
    MapTestHost fresh(40, 20), host(40, 20);
    for (MapTestHost* h : {&fresh, &host}) {
        h->cache = cache.data();
        h->params.displayProjection = qv::ProjectionKind::Mollweide;
        h->clock = qv::Instant::fromSeconds(8e8);
    }
    renderFrame(fresh);

    qv::MapEngine engine(host);
    host.stopProjection = true;
    engine.applyParameters();
    engine.projectionDispatch();
    for (std::uint32_t y = 1; y < 20; ++y)
        EXPECT_EQ(host.pixel(20, y)[0], 0x00) << "row " << y << " is not projected";
    host.stopProjection = false;
    engine.applyParameters();
    engine.projectionDispatch();
    engine.renderPixels();
    EXPECT_EQ(host.earth, fresh.earth);
}

// A kept view is projected again when its centre moves, as when the map's place is edited: the
// frame after the move is the one a fresh engine draws there, not the kept view's.
TEST(MapEngine, AKeptViewIsDrawnAgainWhenItsCentreMoves) {
    const auto cache = uniformCache(0xFFFFFF, 0x404040, 0);
    const auto centredOn = [&](MapTestHost& h, qv::GeoPoint place) {
        h.cache = cache.data();
        h.clock = qv::Instant::fromSeconds(8e8);
        h.params.displayCentering = qv::CenteringKind::Place;
        h.params.displayGeoLocation = place;
    };
    MapTestHost host(40, 20);
    centredOn(host, {0, 0});
    qv::MapEngine engine(host);
    const auto frame = [&] {
        engine.applyParameters();
        engine.projectionDispatch();
        engine.renderPixels();
        return host.earth;
    };
    frame();
    const std::vector<std::uint8_t> kept = frame();
    centredOn(host, {20, 120});
    const std::vector<std::uint8_t> moved = frame();

    MapTestHost fresh(40, 20);
    centredOn(fresh, {20, 120});
    renderFrame(fresh);
    EXPECT_NE(moved, kept);
    EXPECT_EQ(moved, fresh.earth);
}

// Poles, a far zoom either way, tiny images, no cache file: every projection gives every pixel
// a defined colour and never a position outside the file.
TEST(MapEngine, OddInputsGiveDefinedPixels) {
    const auto cache = uniformCache(0xFFFFFF, 0x808080, 0x202020);
    constexpr auto kSatellite = qv::MapImageKind::Satellite;
    constexpr auto kPolitical = qv::MapImageKind::Political;
    constexpr auto kNoFile = qv::MapImageKind(1);
    const struct {
        std::uint32_t w, h;
        int zoom;
        double lat;
        qv::MapImageKind image;
    } views[] = {
        {0, 5, 100, 0, kSatellite},
        {5, 0, 100, 0, kSatellite},
        {1, 1, 100, 0, kSatellite},
        {1, 7, 100, 40, kSatellite},
        {9, 1, 100, -40, kPolitical},
        {2, 2, 100, 90, kSatellite},
        {33, 17, 100, 90, kSatellite},
        {33, 17, 100, -90, kPolitical},
        {33, 17, 0, 10, kSatellite},
        {33, 17, -500, 10, kSatellite},
        {33, 17, 2000000000, 89.99, kSatellite},
        {33, 17, 1, -89.99, kSatellite},
        {33, 17, 100, 45, kNoFile},
    };
    for (int kind = 0; kind <= 13; ++kind) {
        for (const auto& v : views) {
            MapTestHost host(v.w, v.h);
            host.cache = cache.data();
            host.params.displayProjection = qv::ProjectionKind(kind);
            host.params.displayZoomLevel = v.zoom;
            host.params.displayImage = v.image;
            host.params.displayCentering = qv::CenteringKind::Place;
            host.params.displayShading = qv::ShadingKind::MoonAltitude;
            host.params.displayGeoLocation = qv::GeoPoint{v.lat, 0};
            host.paintBackground(1, 2, 3);
            renderFrame(host);
            for (std::size_t i = 0; i < host.earth.size(); i += 4)
                ASSERT_EQ(host.earth[i], 0xFF) << kind << " " << v.w << "x" << v.h;
            if (v.image == kNoFile) {
                for (std::size_t i = 0; i < host.earth.size(); i += 4)
                    ASSERT_EQ(rgb(&host.earth[i]), 0x010203u) << "no file: the background stays";
            }
        }
    }
}

TEST(MapEngine, AzimuthalRimShowsTheAntipode) {
    MapTestHost host(401, 401);
    host.params.displayProjection = qv::ProjectionKind::Azimuthal;
    host.params.displayCentering = qv::CenteringKind::Place;
    host.params.displayGeoLocation = qv::GeoPoint{30, 40};
    qv::MapEngine engine(host);
    engine.applyParameters();
    engine.projectionDispatch();
    const auto pointAt = [&](std::uint32_t x, std::uint32_t y) {
        const std::uint32_t w = host.positions[y * 401 + x];
        return qv::GeoPoint{90 - (w & 0xFFFF) / 65535.0 * 180, (w >> 16) / 65535.0 * 360 - 180};
    };
    EXPECT_NEAR(pointAt(200, 200).latitude, 30, 0.01);
    EXPECT_NEAR(pointAt(200, 200).longitude, 40, 0.01);
    for (const auto& [x, y] : {std::pair{400u, 200u}, {0u, 200u}, {200u, 0u}, {200u, 400u}}) {
        EXPECT_EQ(host.pixel(x, y)[0], 0xFF);
        EXPECT_NEAR(pointAt(x, y).latitude, -30, 0.01) << x << "," << y;
        EXPECT_NEAR(pointAt(x, y).longitude, -140, 0.01) << x << "," << y;
    }
    EXPECT_EQ(host.pixel(0, 0)[0], 0) << "off the disc";
}

TEST(MapEngine, CentreIsClampedToTheMapsEdges) {
    // Equirectangular: at 200 % a place at 60 N puts the top row on the pole; at 100 % the whole
    // height shows; at 50 % the view is centred on the equator and repeats sideways.
    const struct {
        int zoom;
        double lat, topLatitude;
    } cases[] = {{200, 60, 90}, {200, -20, 25}, {100, 60, 90}, {50, 60, 180}};
    for (const auto& c : cases) {
        MapTestHost host(41, 21);
        host.params.displayZoomLevel = c.zoom;
        host.params.displayCentering = qv::CenteringKind::Place;
        host.params.displayGeoLocation = qv::GeoPoint{c.lat, 0};
        qv::MapEngine engine(host);
        engine.applyParameters();
        engine.projectionDispatch();
        if (c.topLatitude > 90) {
            EXPECT_EQ(host.pixel(20, 0)[0], 0) << "beyond the pole";
            EXPECT_EQ(host.pixel(20, 5)[0], 0xFF);
            EXPECT_EQ(host.positions[10 * 41 + 20] & 0xFFFF, 32768u) << "centred on the equator";
            continue;
        }
        const std::uint32_t w = host.positions[20];
        EXPECT_NEAR(90 - (w & 0xFFFF) / 65535.0 * 180, c.topLatitude, 0.01)
            << c.zoom << " " << c.lat;
    }
}

// Rows shared by several threads are each done once; a stop seen on the calling thread ends the
// run before every row is begun, and the pool serves the next run.
TEST(MapEngineWorkers, EveryRowOnceAndAStopEndsTheRun) {
    qv::MapEngineWorkers workers(4);
    for (int run = 0; run < 3; ++run) {
        std::vector<std::atomic<int>> done(1000);
        workers.forEachRow(1000, 3, [&](std::uint32_t y) { ++done[y]; });
        for (std::uint32_t y = 0; y < done.size(); ++y)
            ASSERT_EQ(done[y], 1) << "row " << y << " of run " << run;
    }
    // The helpers each hold their first row until the caller has stopped, so that on a busy
    // machine they cannot take every row before the caller has done its five.
    std::vector<std::atomic<int>> done(100000);
    int callerRows = 0;
    std::atomic<bool> callerStopped{false};
    const std::thread::id caller = std::this_thread::get_id();
    workers.forEachRow(
        100000, 1,
        [&](std::uint32_t y) {
            ++done[y];
            while (std::this_thread::get_id() != caller && !callerStopped)
                std::this_thread::yield();
        },
        [&] { return callerStopped = ++callerRows == 5; });
    int total = 0;
    for (const auto& d : done) {
        EXPECT_LE(d, 1);
        total += d;
    }
    EXPECT_EQ(callerRows, 5);
    EXPECT_LT(total, 100000);
}

} // namespace
