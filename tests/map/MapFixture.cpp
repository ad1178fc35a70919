/*
 * Builds map strips as flat-colour JPEGs in a temporary folder and has a cache controller turn
 * them into cache files. The first call to preparedCache does all of this; later calls return the
 * same controller. Path helpers only name places under the shared folder, so they create no strips
 * or cache files themselves.
 */
#include "MapFixture.h"

#include "map/CacheLayout.h"
#include "map/MapCodes.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace mapfixture {

QColor stripColour(int kind, int layer) {
    static const QColor colours[2][3] = {
        {QColor(200, 120, 40), QColor(90, 90, 150), QColor(10, 20, 30)},
        {QColor(40, 160, 220), QColor(110, 70, 160), QColor(10, 20, 30)}};
    // Kind 3 takes the second row and any other kind the first, so (3, 1) gives 110, 70, 160. The
    // layer is not checked and must be 0 to 2.
    return colours[kind == 3 ? 1 : 0][layer];
}

namespace {

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

void writeFlatStrips() {
    QDir().mkpath(mapsFolder());
    for (const int kind : {2, 3})
        for (int layer = 0; layer < qv::cache::kLayers; ++layer)
            for (int strip = 1; strip <= qv::cache::kBands; ++strip) {
                QImage image(90, 15, QImage::Format_RGB32);
                image.fill(stripColour(kind, layer));
                const auto name =
                    QString::fromStdString(qv::cache::filenameForMap(kind, layer, strip));
                image.save(mapsFolder() + '/' + name, "JPEG", 100);
            }
}

} // namespace

QString mapsFolder() {
    return folder().path() + "/Maps";
}
QString cacheFolder() {
    return folder().path() + "/Caches/Quorvane";
}

qv::CacheController& preparedCache() {
    // The folder is first created inside this initialiser or earlier, so at exit the controller is
    // destroyed before its files are removed.
    static std::unique_ptr<qv::CacheController> cache = [] {
        writeFlatStrips();
        auto c = std::make_unique<qv::CacheController>(cacheFolder(), mapsFolder());
        c->initCache();
        const bool ready = waitUntil([&] { return c->isCachePrepared(); }, 120000);
        // A timeout fails the calling test but still returns the controller, and later calls do
        // not try again.
        EXPECT_TRUE(ready);
        return c;
    }();
    return *cache;
}

bool waitUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked once more, so a condition met during the last pass of events still counts after the
    // deadline.
    return done();
}

void runFor(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

qv::MapParameters smallMap(qv::ProjectionKind projection, qv::ShadingKind shading,
                           qv::MapImageKind image, int width, int height) {
    qv::MapParameters p;
    p.displayZoomLevel = 100;
    p.displayCentering = qv::CenteringKind::Origin;
    p.displayImage = image;
    p.displayProjection = projection;
    p.displayShading = shading;
    p.displayUpdateFrequency = 1;
    p.displayBackground = 1;
    p.displayBrightness = 100;
    p.displayPixelsWide = width;
    p.displayPixelsHigh = height;
    return p;
}

} // namespace mapfixture
