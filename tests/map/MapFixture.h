#pragma once

// A map cache built once per test program from flat fixture strips, so every layer of each map
// is one known colour; and small helpers for waiting on the main loop.

#include "map/CacheController.h"
#include "map/MapController.h"

#include <QColor>
#include <QCoreApplication>
#include <QString>
#include <QThread>

#include <functional>
#include <memory>

namespace mapfixture {

// The colour of every strip of one layer (0 solar, 1 lunar, 2 night) of a MapImageKind.
QColor stripColour(int kind, int layer);

// The strips and the built cache files, made on first use and kept for the program's run.
QString mapsFolder();
QString cacheFolder();
// A controller over the built files, prepared.
qv::CacheController& preparedCache();

// Runs the main loop until `done` holds or `ms` pass; answers `done()`.
bool waitUntil(const std::function<bool()>& done, int ms = 20000);
// Runs the main loop for `ms`.
void runFor(int ms);

// The engine parameters of a small map.
qv::MapParameters smallMap(qv::ProjectionKind projection, qv::ShadingKind shading,
                           qv::MapImageKind image = qv::MapImageKind::Satellite, int width = 60,
                           int height = 30);

// Counts the image notices of the controllers it hears and the threads they arrive on; it
// hears nothing once it is gone.
struct ImageNotices {
    int images = 0;
    bool allOnMainThread = true;
    QObject receiver;
    void listenTo(const std::shared_ptr<qv::MapController>& controller) {
        QObject::connect(controller.get(), &qv::MapController::imageUpdated, &receiver, [this] {
            ++images;
            allOnMainThread = allOnMainThread && QThread::currentThread() == qApp->thread();
        });
    }
};

} // namespace mapfixture
