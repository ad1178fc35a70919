#include "app/MainInterface.h"

#include "alarms/AlarmsPane.h"
#include "almanac/AlmanacPane.h"
#include "app/AppDelegate.h"
#include "app/AppSettings.h"
#include "app/BundleInfo.h"
#include "app/MenuKeys.h"
#include "app/StringsTable.h"
#include "app/StripAdapter.h"
#include "app/UpdateChecker.h"
#include "app/WindowFrames.h"
#include "app/WindowMenu.h"
#include "app/WindowOrdering.h"
#include "distance/DistancePane.h"
#include "locations/LocationsPane.h"
#include "map/CacheController.h"
#include "map/MapPane.h"
#include "palette/PaletteController.h"
#include "palette/PaneTag.h"
#include "places/Gazetteer.h"
#include "schedules/SchedulesPane.h"
#include "strip/StripController.h"
#include "weather/WeatherPane.h"

#include <QGuiApplication>
#include <QMainWindow>

namespace qv {

namespace {
template <typename Pane> PaneParts partsOf(Pane& pane) {
    return {&pane, pane.view()};
}
} // namespace

MainInterface::MainInterface() {
    // Every window carries the program's icon; the desktop finds the launcher entry by name.
    QGuiApplication::setDesktopFileName(kDesktopFileName);
    // Its images are read while the rest is made, and it is set before any window shows.
    std::future<QList<QImage>> iconImages = applicationIconImagesAhead(kWindowIconLargestSide);
    // The delegate first: its start-up fixes GMT and loads the gazetteer (its files read ahead)
    // before anything else can ask for a place. Then the palette's window, which measures texts:
    // by then the font database it waits for has been read on its own thread.
    delegate_ = std::make_unique<AppDelegate>();
    palette_ = std::make_unique<PaletteController>();
    // Weather and Alarms work unseen (downloads, the alarm timer): made now, their views when
    // first shown. Every other pane is made, wired and set up when it is first shown.
    weatherPane_ = std::make_unique<WeatherPane>();
    palette_->setPaneBuilder(
        WeatherPaneTag, [this] { return partsOf(*weatherPane_); }, weatherPane_.get());
    alarmsPane_ = std::make_unique<AlarmsPane>(localizedString);
    palette_->setPaneBuilder(
        AlarmsPaneTag, [this] { return partsOf(*alarmsPane_); }, alarmsPane_.get());
    palette_->setPaneBuilder(LocationsPaneTag, [this] {
        locationsPane_ =
            std::make_unique<LocationsPane>(Gazetteer::sharedGazetteer(), localizedString);
        locationsPane_->setUp();
        return partsOf(*locationsPane_);
    });
    palette_->setPaneBuilder(MapPaneTag, [this] {
        mapPane_ = std::make_unique<MapPane>();
        mapPane_->setCacheController(cacheController_.get());
        return partsOf(*mapPane_);
    });
    palette_->setPaneBuilder(DistancePaneTag, [this] {
        distancePane_ = std::make_unique<DistancePane>();
        return partsOf(*distancePane_);
    });
    palette_->setPaneBuilder(SchedulesPaneTag, [this] {
        schedulesPane_ = std::make_unique<SchedulesPane>(Gazetteer::sharedGazetteer());
        return partsOf(*schedulesPane_);
    });
    palette_->setPaneBuilder(AlmanacPaneTag, [this] {
        almanacPane_ = std::make_unique<AlmanacPane>(Gazetteer::sharedGazetteer());
        almanacPane_->setUp();
        return partsOf(*almanacPane_);
    });
    stripController_ = std::make_unique<StripController>();
    strip_ = std::make_unique<StripAdapter>(*stripController_);
    // Makes sure both map cache files exist at full size; they are checked and built later.
    cacheController_ = std::make_unique<CacheController>();
    // The update checker gives its address setting a first value.
    UpdateChecker::sharedUpdater();
    menus_ = buildMainMenus(*delegate_, *palette_);
    windowMenu_ = std::make_unique<WindowMenu>(menus_.window.get());

    // Wiring.
    delegate_->setPalette(palette_.get());
    delegate_->setStrip(strip_.get());
    delegate_->setAppMenu(menus_.app.get());
    delegate_->setViewMenu(menus_.view.get(), menus_.viewItems);
    delegate_->setWindowMenu(windowMenu_.get());
    const QList<QMenu*> shared = {menus_.app.get(), menus_.view.get(), menus_.window.get()};
    palette_->setMenus(shared);
    strip_->setSharedMenus(shared);
    menuKeys_ = std::make_unique<MenuKeys>(shared);
    menuKeys_->addTo(strip_->window());
    // As large as its panes need, mid-screen, clear of the strip, which starts near the top-left
    // corner; on a screen too small for it, as large as the screen allows. A frame stored at the
    // last quit puts it back as it was instead: then no pane's size is needed before it shows.
    QMainWindow* paletteWindow = palette_->window();
    if (!hasStoredWindowFrame(kPaletteWindowFrameKey)) {
        palette_->buildAllPanes();
        paletteWindow->resize(paletteWindow->size().expandedTo(paletteWindow->sizeHint()));
    }
    centreWindow(paletteWindow);

    // Every object is made and wired: each one's set-up step, in this order.
    delegate_->setUp();
    strip_->setUp();
    palette_->setUp();
    cacheController_->initCache();
    QGuiApplication::setWindowIcon(iconFromImages(iconImages.get()));
}

MainInterface::~MainInterface() = default;

} // namespace qv
