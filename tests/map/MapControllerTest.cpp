// The map controller: its render thread's start, stop and restart, the hand-over of finished
// images to the main thread and their colours.

#include "MapFixture.h"

#include "map/CacheLayout.h"
#include "map/MapCodes.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include <chrono>
#include <limits>
#include <thread>

namespace {

using namespace mapfixture;
using qv::MapController;

constexpr auto kEquirectangular = qv::ProjectionKind::Equirectangular;
constexpr auto kGlobe = qv::ProjectionKind::Globe;
constexpr auto kDaylight = qv::ShadingKind::NoNight;

// The colour the cache file itself holds for the day layer of a map: every pixel of a flat
// fixture strip decodes alike, so any pixel of the file will do.
QRgb cacheDayColour(qv::MapImageKind kind) {
    const std::uint8_t* file = preparedCache().vmBaseAddressForMapType(int(kind));
    const std::size_t at = qv::cache::byteOffset(1000, 700, 0, 0);
    return qRgb(file[at], file[at + 1], file[at + 2]);
}

struct Started {
    ImageNotices delegate;
    std::shared_ptr<MapController> controller;
    explicit Started(const qv::MapParameters& p)
        : controller(MapController::create(p, preparedCache())) {
        delegate.listenTo(controller);
    }
    // The listener goes with the fixture: no notice may reach it afterwards.
    ~Started() { controller->killThread(); }
    bool firstImage() {
        return waitUntil([&] { return delegate.images >= 1; });
    }
};

TEST(MapControllerTest, FinishedImagesCarryTheMapColoursInTheirOwnByteOrder) {
    for (const auto kind : {qv::MapImageKind::Satellite, qv::MapImageKind::Political}) {
        SCOPED_TRACE(int(kind));
        Started s(smallMap(kEquirectangular, kDaylight, kind));
        ASSERT_TRUE(s.firstImage());
        EXPECT_TRUE(s.delegate.allOnMainThread);
        const QImage& image = s.controller->image();
        ASSERT_EQ(image.size(), QSize(60, 30));
        // Equirectangular at 100 % covers the whole image, all of it in daylight.
        for (const QPoint at : {QPoint(30, 15), QPoint(0, 0), QPoint(59, 29)}) {
            EXPECT_EQ(image.pixel(at), cacheDayColour(kind) | 0xFF000000u) << at.x() << at.y();
        }
        const QColor strip = stripColour(int(kind), 0), got = image.pixelColor(30, 15);
        EXPECT_NEAR(got.red(), strip.red(), 4);
        EXPECT_NEAR(got.green(), strip.green(), 4);
        EXPECT_NEAR(got.blue(), strip.blue(), 4);
    }
}

TEST(MapControllerTest, ImageBytesAreAlphaRedGreenBlue) {
    const std::uint8_t bitmap[8] = {0xFF, 0x10, 0x20, 0x30, 0x80, 0xA0, 0xB0, 0xC0};
    const QImage image = qv::imageFromEarthBitmap(bitmap, 2, 1);
    EXPECT_EQ(image.pixel(0, 0), 0xFF102030u);
    EXPECT_EQ(image.pixelColor(1, 0), QColor(0xA0, 0xB0, 0xC0, 0x80));
}

TEST(MapControllerTest, AStopDuringAPacedFrameTakesEffectAfterTheCurrentRow) {
    // A globe leaves the corners off the map; its shading makes them opaque row by row.
    Started s(smallMap(kGlobe, kDaylight));
    ASSERT_TRUE(s.firstImage());
    // The second frame follows at once, its 30 rows spread over a minute: two seconds a row.
    runFor(500);
    s.controller->killThread();
    EXPECT_EQ(s.controller->threadState(), MapController::Idle);
    EXPECT_EQ(s.controller->mapEngine().scanLine(), 0);
    // The pass was abandoned: the last row keeps the projection's off-map mark, and no image
    // of that frame is handed over.
    const std::uint8_t* bottomLeft = s.controller->earthBaseAddr() + 29 * 60 * 4;
    EXPECT_EQ(bottomLeft[0], 0);
    runFor(200);
    EXPECT_EQ(s.delegate.images, 1);
    // A second stop finds no thread.
    s.controller->killThread();
    EXPECT_EQ(s.controller->threadState(), MapController::Idle);
}

// A controller let go of is only asked to stop; its thread ends after its row, leaves the
// stopped frame's rows as they were (nobody reads them again) and starts no more.
TEST(MapControllerTest, ADiscardedControllerStopsForGood) {
    Started s(smallMap(kGlobe, kDaylight));
    ASSERT_TRUE(s.firstImage());
    runFor(500);
    s.controller->discard();
    EXPECT_TRUE(waitUntil([&] { return s.controller->threadState() == MapController::Idle; }));
    // The last row still holds the first frame's opaque shading, not the off-map mark.
    const std::uint8_t* bottomLeft = s.controller->earthBaseAddr() + 29 * 60 * 4;
    EXPECT_NE(bottomLeft[0], 0);
    s.controller->resume();
    s.controller->resetMapParameters(smallMap(kEquirectangular, kDaylight));
    EXPECT_EQ(s.controller->threadState(), MapController::Idle);
    runFor(200);
    EXPECT_EQ(s.delegate.images, 1);
}

// The cache lasts until the last controller that reads it has ended, wherever that ends.
TEST(MapControllerTest, TheCacheWaitsForItsLastReader) {
    preparedCache(); // the files built
    std::weak_ptr<MapController> reader;
    std::thread releaser;
    {
        qv::CacheController cache(cacheFolder(), mapsFolder());
        cache.initCache();
        ASSERT_TRUE(waitUntil([&] { return cache.isCachePrepared(); }));
        std::shared_ptr<MapController> controller =
            MapController::create(smallMap(kGlobe, kDaylight), cache);
        reader = controller;
        controller->discard();
        releaser = std::thread([gone = std::move(controller)]() mutable {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            gone.reset();
        });
    }
    EXPECT_TRUE(reader.expired());
    releaser.join();
}

// An interval too long for the clock's ticks still waits (one row: its deadline is the whole
// interval away), and still ends at a stop.
TEST(MapControllerTest, AnEndlessIntervalStillEndsAtAStop) {
    qv::MapParameters endless =
        smallMap(kEquirectangular, kDaylight, qv::MapImageKind::Satellite, 60, 1);
    endless.displayUpdateFrequency = std::numeric_limits<int>::max();
    Started s(endless);
    ASSERT_TRUE(s.firstImage());
    runFor(300);
    EXPECT_EQ(s.delegate.images, 1);
    EXPECT_EQ(s.controller->threadState(), MapController::Running);
    s.controller->killThread();
    EXPECT_EQ(s.controller->threadState(), MapController::Idle);
}

TEST(MapControllerTest, NewParametersRestartTheThreadAndShowAtOnce) {
    Started s(smallMap(kEquirectangular, kDaylight));
    ASSERT_TRUE(s.firstImage());
    const QRgb day = cacheDayColour(qv::MapImageKind::Satellite) | 0xFF000000u;
    EXPECT_EQ(s.controller->image().pixel(0, 0), day);

    // Without waiting for the minute: the new thread's first frame is not paced.
    s.controller->resetMapParameters(smallMap(kGlobe, kDaylight));
    EXPECT_EQ(s.controller->threadState(), MapController::Running);
    ASSERT_TRUE(waitUntil([&] { return s.delegate.images >= 2; }, 20000));
    EXPECT_EQ(s.controller->parameters().displayProjection, kGlobe);
    EXPECT_EQ(s.controller->image().pixel(30, 15), day);
    EXPECT_NE(s.controller->image().pixel(0, 0), day); // the starfield beside the globe
}

// New parameters while the thread waits between the rows of its paced frame: their first frame
// is made on the calling thread and shown on return; the thread abandons its own frame, which is
// never handed over, and goes on with the new parameters.
TEST(MapControllerTest, NewParametersDuringAPacedFrameShowOnReturnAndOnlyOnce) {
    Started s(smallMap(kEquirectangular, kDaylight));
    ASSERT_TRUE(s.firstImage());
    const QRgb day = cacheDayColour(qv::MapImageKind::Satellite) | 0xFF000000u;
    // The second frame follows, its 30 rows spread over a minute: two seconds a row.
    runFor(500);
    s.controller->resetMapParameters(smallMap(kGlobe, kDaylight));
    EXPECT_EQ(s.delegate.images, 2);
    EXPECT_EQ(s.controller->image().pixel(30, 15), day);
    EXPECT_NE(s.controller->image().pixel(0, 0), day); // the starfield beside the globe
    EXPECT_EQ(s.controller->threadState(), MapController::Running);
    runFor(500);
    EXPECT_EQ(s.delegate.images, 2);
    EXPECT_NE(s.controller->image().pixel(0, 0), day);
    s.controller->killThread();
    EXPECT_EQ(s.controller->threadState(), MapController::Idle);
    EXPECT_TRUE(s.delegate.allOnMainThread);
}

TEST(MapControllerTest, WithoutAPreparedCacheNoThreadStarts) {
    qv::CacheController unprepared(cacheFolder(), mapsFolder());
    ASSERT_FALSE(unprepared.isCachePrepared());
    ImageNotices delegate;
    auto controller = MapController::create(smallMap(kEquirectangular, kDaylight), unprepared);
    delegate.listenTo(controller);
    EXPECT_EQ(controller->threadState(), MapController::Idle);
    controller->resetMapParameters(smallMap(kGlobe, kDaylight));
    EXPECT_EQ(controller->threadState(), MapController::Idle);
    EXPECT_EQ(controller->parameters().displayProjection, kGlobe);
    controller->killThread();
    runFor(100);
    EXPECT_EQ(delegate.images, 0);
}

TEST(MapControllerTest, EachControllerHasItsOwnIdentifier) {
    qv::CacheController unprepared(cacheFolder(), mapsFolder());
    auto a =
        MapController::create(smallMap(kEquirectangular, qv::ShadingKind::DarkNight), unprepared);
    auto b =
        MapController::create(smallMap(kEquirectangular, qv::ShadingKind::DarkNight), unprepared);
    const QRegularExpression uuid("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$");
    EXPECT_TRUE(uuid.match(a->identifier()).hasMatch()) << a->identifier().toStdString();
    EXPECT_NE(a->identifier(), b->identifier());
}

TEST(MapControllerTest, AViewTooSmallForAnyPixelRendersNothing) {
    // A view under two points wide or high asks for no pixels, or fewer than none.
    for (const QSize size : {QSize(-1, 40), QSize(40, -2), QSize(0, 0)}) {
        Started s(
            smallMap(kGlobe, kDaylight, qv::MapImageKind::Satellite, size.width(), size.height()));
        EXPECT_EQ(s.controller->pixelsWide() * s.controller->pixelsHigh(), 0u);
        ASSERT_TRUE(s.firstImage());
        EXPECT_TRUE(s.controller->image().isNull());
    }
}

TEST(MapControllerTest, WithoutAStarfieldTheSkyIsBlack) {
    QTemporaryDir noResources;
    ImageNotices delegate;
    auto controller =
        MapController::create(smallMap(kGlobe, kDaylight), preparedCache(), noResources.path());
    delegate.listenTo(controller);
    ASSERT_TRUE(waitUntil([&] { return delegate.images >= 1; }));
    controller->killThread();
    EXPECT_EQ(controller->image().pixel(0, 0), 0xFF000000u);
}

// A view too small for any pixel finishes each frame at once, so a second notice is queued right
// after the first. Letting go of the controller destroys it at once; its queued notices are
// wanted by nobody and never reach a listener, even one still there.
TEST(MapControllerTest, AControllerLetGoIsDestroyedAtOnceAndItsNoticesAreDropped) {
    auto delegate = std::make_unique<ImageNotices>(); // outlives the controller
    std::weak_ptr<MapController> weak;
    {
        auto controller = MapController::create(
            smallMap(kGlobe, kDaylight, qv::MapImageKind::Satellite, 0, 0), preparedCache());
        delegate->listenTo(controller);
        weak = controller;
        // Both frames are done and their notices queued; the main loop has not run.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    EXPECT_TRUE(weak.expired());
    runFor(100);
    EXPECT_EQ(delegate->images, 0);
}

} // namespace
