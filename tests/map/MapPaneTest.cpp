// The map view (its parameters, cache progress, controller and resizes) and the Map pane (its
// controls, and "MapParameters" across launches).

#include "MapFixture.h"
#include "places/PlacesFixture.h"

#include "calendar/CivilCalendar.h"
#include "map/MapCodes.h"
#include "map/MapPane.h"
#include "map/MapParameterDictionary.h"
#include "platform/UserDefaults.h"
#include "support/PinnedClock.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPainter>
#include <QProgressBar>

#include <cstdlib>
#include <set>

namespace {

using namespace mapfixture;
using namespace qv::mapkeys;
using qv::MapView;

// A map view alone, of a known size, over the prepared cache, at a fixed instant: the March
// equinox at 06:00 GMT, when the morning terminator crosses the globe's middle.
struct ViewFixture : ::testing::Test {
    PinnedClock pinned{qv::instantForCivil(2026, 3, 20, 6, 0)};
    MapView view;
    ViewFixture() {
        view.setCacheController(&preparedCache());
        view.resize(102, 52);
        view.show(); // a hidden widget hears of its new size only when shown
    }
    // The image pixels of a length in points, also on a scaled screen (QT_SCALE_FACTOR).
    int devicePixels(int points) const { return int(points * view.devicePixelRatioF()); }
};

TEST_F(ViewFixture, FixedEntriesAndTheFrameSizeAlwaysWin) {
    view.setParameters({{kUpdateFrequency, 5},
                        {kPixelsWide, 10},
                        {kBrightness, 50},
                        {kZoomLevel, 150},
                        {kProjection, 7}});
    const QVariantMap p = view.parameters();
    EXPECT_EQ(p.value(kUpdateFrequency).toInt(), 1);
    EXPECT_EQ(p.value(kBrightness).toInt(), 100);
    EXPECT_EQ(p.value(kBackground).toInt(), 1);
    EXPECT_EQ(p.value(kInvert).toBool(), false);
    EXPECT_EQ(p.value(kPixelsWide).toInt(), devicePixels(100));
    EXPECT_EQ(p.value(kPixelsHigh).toInt(), devicePixels(50));
    EXPECT_EQ(p.value(kZoomLevel).toInt(), 150);
    EXPECT_EQ(p.value(kProjection).toInt(), 7);
    // What the given entries lack stays absent.
    EXPECT_FALSE(p.contains(kShading));
    EXPECT_FALSE(p.contains(kCentering));
    ASSERT_TRUE(view.mapController());
    EXPECT_EQ(view.mapController()->pixelsWide(), std::uint32_t(devicePixels(100)));
    EXPECT_EQ(view.mapController()->parameters().displayProjection, qv::ProjectionKind::Mollweide);
}

TEST_F(ViewFixture, TheRoundMapsAreDrawnThreePointsInside) {
    MapView bare;
    EXPECT_EQ(bare.borderPixels(), 1); // no controller yet
    const std::pair<int, int> cases[] = {{10, 3}, {11, 3}, {1, 1}, {9, 1}, {12, 1}};
    for (const auto& [projection, border] : cases) {
        view.setParameters({{kProjection, projection}, {kShading, 5}, {kImage, 2}});
        EXPECT_EQ(view.borderPixels(), border) << projection;
    }
}

TEST_F(ViewFixture, AResizeReplacesTheControllerWithOneOfTheNewSize) {
    view.setParameters(view.defaultParameters());
    ASSERT_TRUE(view.mapController());
    ASSERT_TRUE(waitUntil([&] { return !view.mapController()->image().isNull(); }));
    std::weak_ptr<qv::MapController> old = view.mapController()->weak_from_this();

    view.resize(82, 42);
    ASSERT_TRUE(view.mapController());
    EXPECT_NE(view.mapController(), old.lock().get());
    EXPECT_EQ(view.mapController()->pixelsWide(), std::uint32_t(devicePixels(80)));
    EXPECT_EQ(view.mapController()->pixelsHigh(), std::uint32_t(devicePixels(40)));
    EXPECT_EQ(view.parameters().value(kPixelsWide).toInt(), devicePixels(80));
    // Until its first image the view shows its background; the old thread has ended.
    EXPECT_TRUE(view.mapController()->image().isNull());
    ASSERT_TRUE(waitUntil([&] { return old.expired(); }));
    ASSERT_TRUE(waitUntil([&] { return !view.mapController()->image().isNull(); }));
    EXPECT_EQ(view.mapController()->image().size(), QSize(devicePixels(80), devicePixels(40)));
    // The view draws the image smooth-scaled inside its bevel, at the globe's border of 3
    // points: each shown pixel as a painter scaling that image into that frame gives it, within
    // the rounding of the surface's pixel format.
    const QImage& image = view.mapController()->image();
    const QImage shown = view.grab().toImage();
    const QRect frame = view.rect().adjusted(3, 3, -3, -3);
    QImage expected(shown.size(), shown.format());
    expected.setDevicePixelRatio(shown.devicePixelRatio());
    expected.fill(Qt::black);
    {
        QPainter p(&expected);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(frame, image, image.rect());
    }
    const double ratio = shown.devicePixelRatio();
    const QRect pixels(
        QPoint(int(frame.left() * ratio), int(frame.top() * ratio)),
        QPoint(int((frame.right() + 1) * ratio) - 1, int((frame.bottom() + 1) * ratio) - 1));
    int off = 0;
    std::set<QRgb> colours;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QColor a = shown.pixelColor(x, y), b = expected.pixelColor(x, y);
            colours.insert(a.rgb());
            off += std::abs(a.red() - b.red()) > 2 || std::abs(a.green() - b.green()) > 2 ||
                   std::abs(a.blue() - b.blue()) > 2;
        }
    EXPECT_EQ(off, 0) << "pixels unlike the image scaled into the frame";
    // Day, night, twilight and the sky beside the globe: a shift or another image would show.
    EXPECT_GT(colours.size(), 20u);
    // Between the bevel and the frame the view is black.
    EXPECT_EQ(shown.pixelColor(int(1 * ratio), int(20 * ratio)), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(int(40 * ratio), int(2 * ratio)), QColor(Qt::black));
}

// A hidden view keeps its controller and last image but renders nothing; shown again it renders
// at once with what changed meanwhile. A view never shown makes no controller at all.
TEST_F(ViewFixture, OnlyAShownViewRenders) {
    using qv::MapController;
    view.setParameters(view.defaultParameters());
    ASSERT_TRUE(view.mapController());
    ASSERT_TRUE(waitUntil([&] { return !view.mapController()->image().isNull(); }));
    const qint64 first = view.mapController()->image().cacheKey();

    view.hide();
    EXPECT_EQ(view.mapController()->threadState(), MapController::Idle);
    view.setParameters({{kProjection, 1}, {kShading, 5}, {kImage, 2}, {kZoomLevel, 100}});
    EXPECT_EQ(view.mapController()->threadState(), MapController::Idle);
    EXPECT_EQ(view.mapController()->parameters().displayProjection,
              qv::ProjectionKind::Equirectangular);
    EXPECT_EQ(view.mapController()->image().cacheKey(), first);

    view.show();
    EXPECT_EQ(view.mapController()->threadState(), MapController::Running);
    ASSERT_TRUE(waitUntil([&] { return view.mapController()->image().cacheKey() != first; }));

    MapView never;
    never.setCacheController(&preparedCache());
    never.resize(60, 40);
    never.setParameters(never.defaultParameters());
    EXPECT_FALSE(never.mapController());
}

// The image has the view's device pixels (the frame inside the bevel times the ratio) and says
// so; run at 2x too (QT_SCALE_FACTOR=2).
TEST_F(ViewFixture, TheImageHasTheDevicePixelsOfTheView) {
    const double ratio = view.devicePixelRatioF();
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        EXPECT_EQ(ratio, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    }
    view.setParameters(view.defaultParameters());
    ASSERT_TRUE(view.mapController());
    EXPECT_EQ(view.mapController()->pixelsWide(), std::uint32_t(100 * ratio));
    EXPECT_EQ(view.mapController()->pixelsHigh(), std::uint32_t(50 * ratio));
    ASSERT_TRUE(waitUntil([&] { return !view.mapController()->image().isNull(); }));
    const QImage& image = view.mapController()->image();
    EXPECT_EQ(image.size(), QSize(int(100 * ratio), int(50 * ratio)));
    EXPECT_EQ(image.devicePixelRatio(), ratio);
}

TEST(MapViewCacheTest, ProgressShowsTheBarAndCompletionMakesTheFirstController) {
    preparedCache(); // the files exist and are complete; the controller below only checks them
    qv::CacheController cache(cacheFolder(), mapsFolder());
    MapView view;
    QProgressBar bar(&view);
    QLabel caption(&view);
    bar.hide();
    caption.hide();
    view.setProgressBar(&bar);
    view.setProgressText(&caption);
    view.setCacheController(&cache);
    view.resize(62, 32);
    view.show();

    emit cache.progress(42);
    EXPECT_EQ(bar.value(), 42);
    EXPECT_TRUE(bar.isVisible());
    EXPECT_TRUE(caption.isVisible());
    // Parameters wait for the cache.
    view.setParameters({{kProjection, 1}, {kImage, 2}, {kShading, 5}, {kZoomLevel, 100}});
    EXPECT_FALSE(view.mapController());

    cache.initCache();
    ASSERT_TRUE(waitUntil([&] { return cache.isCachePrepared(); }));
    EXPECT_FALSE(bar.isVisible());
    EXPECT_FALSE(caption.isVisible());
    ASSERT_TRUE(view.mapController());
    EXPECT_EQ(view.mapController()->parameters().displayProjection,
              qv::ProjectionKind::Equirectangular);
    // Another cache's progress is nothing to the view.
    qv::CacheController other(cacheFolder(), mapsFolder());
    emit other.progress(7);
    EXPECT_FALSE(bar.isVisible());
}

// The Map pane over a small gazetteer, with the settings in a temporary home.
struct PaneFixture : ::testing::Test {
    PlacesFixture places;
    std::unique_ptr<qv::MapPane> pane;
    PaneFixture() {
        preparedCache();
        places.corePlaces.append(places.place("1", "Alpha", "ZZ/Earth"));
        QVariantMap beta = places.place("2", "Beta", "ZZ/Earth");
        beta["Latitude"] = "-33.9";
        beta["Longitude"] = "18.4";
        places.corePlaces.append(beta);
        places.writeResources();
        places.open();
        qv::UserDefaults::standard().reload();
        pane = std::make_unique<qv::MapPane>(*places.gazetteer);
        pane->setCacheController(&preparedCache());
        pane->view()->resize(720, 420);
        pane->view()->show();
    }
    ~PaneFixture() override {
        delete pane->view();
        qv::UserDefaults::standard().reload();
    }
    QVariantMap viewParameters() const { return pane->mapView()->parameters(); }
    void choose(QComboBox* menu, int tag) {
        menu->setCurrentIndex(menu->findData(tag));
        emit menu->activated(menu->currentIndex());
    }
};

TEST_F(PaneFixture, EveryControlRestartsTheMapWithAllSixValues) {
    // First launch: the view keeps its defaults, centred on 0, 0 with no place.
    EXPECT_EQ(viewParameters().value(kCentering).toInt(), 1);
    EXPECT_FALSE(viewParameters().contains(kGeoLocation));

    choose(pane->mapImageMenu(), 2);
    EXPECT_EQ(viewParameters().value(kImage).toInt(), 2);
    EXPECT_EQ(viewParameters().value(kCentering).toInt(), 11);
    choose(pane->mapProjectionMenu(), 8);
    EXPECT_EQ(viewParameters().value(kProjection).toInt(), 8);
    choose(pane->mapShadingMenu(), 1);
    EXPECT_EQ(viewParameters().value(kShading).toInt(), 1);
    pane->mapZoomSlider()->setValue(250);
    EXPECT_EQ(viewParameters().value(kZoomLevel).toInt(), 250);

    const qv::LocationRef beta = places.gazetteer->locationForKey("2");
    pane->mapCenterPicker()->setLocation(beta);
    emit pane->mapCenterPicker()->selectionChanged();
    EXPECT_EQ(viewParameters().value(kGeoLocation).value<qv::LocationRef>(), beta);

    // The controller renders what the controls say, centred on the place.
    qv::MapController* controller = pane->mapView()->mapController();
    ASSERT_TRUE(controller);
    const qv::MapParameters& p = controller->parameters();
    EXPECT_EQ(p.displayImage, qv::MapImageKind::Satellite);
    EXPECT_EQ(p.displayProjection, qv::ProjectionKind::Hammer);
    EXPECT_EQ(p.displayShading, qv::ShadingKind::MoonAltitude);
    EXPECT_EQ(p.displayZoomLevel, 250);
    EXPECT_EQ(p.displayCentering, qv::CenteringKind::Place);
    ASSERT_TRUE(p.displayGeoLocation);
    EXPECT_DOUBLE_EQ(p.displayGeoLocation->latitude, -33.9);
    EXPECT_DOUBLE_EQ(p.displayGeoLocation->longitude, 18.4);
}

TEST_F(PaneFixture, TheControlsAreKeptAcrossLaunches) {
    pane->mapZoomSlider()->setValue(300);
    choose(pane->mapImageMenu(), 2);
    choose(pane->mapProjectionMenu(), 4);
    choose(pane->mapShadingMenu(), 5);
    pane->mapCenterPicker()->setLocation(places.gazetteer->locationForKey("2"));
    pane->disposePane();
    const QVariantMap stored =
        qv::UserDefaults::standard().dictionaryForKey(kMapParametersDefaultsKey);
    EXPECT_EQ(
        stored,
        (QVariantMap{
            {kZoomLevel, 300}, {kGeoLocation, "2"}, {kImage, 2}, {kProjection, 4}, {kShading, 5}}));

    qv::MapPane next(*places.gazetteer);
    next.setCacheController(&preparedCache());
    next.preparePane();
    EXPECT_EQ(next.mapZoomSlider()->value(), 300);
    EXPECT_EQ(next.mapCenterPicker()->location()->key(), "2");
    EXPECT_EQ(qv::selectedTag(*next.mapImageMenu()), 2);
    EXPECT_EQ(qv::selectedTag(*next.mapProjectionMenu()), 4);
    EXPECT_EQ(qv::selectedTag(*next.mapShadingMenu()), 5);
    const QVariantMap shown = next.mapView()->parameters();
    EXPECT_EQ(shown.value(kZoomLevel).toInt(), 300);
    EXPECT_EQ(shown.value(kProjection).toInt(), 4);
    EXPECT_EQ(shown.value(kCentering).toInt(), 11);
    delete next.view();
}

TEST_F(PaneFixture, StoredValuesReachTheMapOnlyThroughTheControls) {
    qv::UserDefaults::standard().setObject(kMapParametersDefaultsKey,
                                           QVariantMap{{kZoomLevel, 5000},
                                                       {kGeoLocation, "no such place"},
                                                       {kImage, 9},
                                                       {kProjection, 99},
                                                       {kShading, 3}});
    pane->preparePane();
    // A menu without the tag keeps its item, the slider holds its range, an unknown place is
    // the default one.
    EXPECT_EQ(qv::selectedTag(*pane->mapImageMenu()), 3);
    EXPECT_EQ(qv::selectedTag(*pane->mapProjectionMenu()), 11);
    EXPECT_EQ(qv::selectedTag(*pane->mapShadingMenu()), 3);
    EXPECT_EQ(viewParameters().value(kZoomLevel).toInt(), pane->mapZoomSlider()->maximum());
    EXPECT_EQ(pane->mapCenterPicker()->location()->name(),
              qv::GeoLocation(nullptr, nullptr).name());
    EXPECT_EQ(pane->mapCenterPicker()->location()->key(), "no such place");
}

TEST_F(PaneFixture, WithoutStoredParametersPreparingChangesNothing) {
    const QVariantMap before = viewParameters();
    pane->preparePane();
    EXPECT_EQ(viewParameters(), before);
    EXPECT_EQ(pane->mapZoomSlider()->value(), 100);
}

} // namespace
