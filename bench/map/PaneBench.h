#pragma once

// What the Map pane benchmarks share: the event loop run until a condition holds, and a scratch
// home with the map cache built in it.

#include "map/CacheController.h"
#include "map/MapController.h"
#include "map/MapPane.h"
#include "map/MapView.h"
#include "places/Gazetteer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace bench {

// Runs the event loop until `done` or the time is up; false on time-out.
template <class Done> bool runUntil(Done done, int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The home of the run, in a scratch folder: set in the environment before the application is
// made (the offscreen platform too, unless QT_QPA_PLATFORM names another).
struct ScratchHome {
    QTemporaryDir home;
    ScratchHome() {
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
        qputenv("XDG_CACHE_HOME", (home.path() + "/.cache").toLocal8Bit());
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The map cache built there from the resources' strips; none, with a word on the error
    // output, when it was not ready in a minute.
    std::unique_ptr<qv::CacheController> preparedCache() const {
        auto cache = std::make_unique<qv::CacheController>(home.path() + "/.cache/Quorvane");
        cache->initCache();
        if (runUntil([&] { return cache->isCachePrepared(); }, 60000)) return cache;
        std::fprintf(stderr, "the map cache was not prepared\n");
        return nullptr;
    }
};

// The Map pane in a window at a palette's size over `cache`, shown, its first frame asked for.
struct PaneWindow {
    qv::MapPane pane{qv::Gazetteer::sharedGazetteer()};
    QWidget window;
    explicit PaneWindow(qv::CacheController& cache) {
        pane.setCacheController(&cache);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(pane.view());
        window.resize(760, 520);
        window.show();
        pane.parametersUpdated();
    }
    bool hasImage() const {
        const qv::MapController* c = pane.mapView()->mapController();
        return c && !c->image().isNull();
    }
    // Waits for the first frame; false, with a word on the error output, when none came.
    bool firstFrame() const {
        if (runUntil([&] { return hasImage(); }, 30000)) return true;
        std::fprintf(stderr, "no first frame\n");
        return false;
    }
};

} // namespace bench
