// A projection switch in the Map pane, key to new map: the real pane at a palette's size, its
// projection menu focused; each Down (then Up) key chooses the next (previous) projection, and is
// timed from the key press until the map view has painted the first image that came after it,
// which is the new view's. Between keys the pane is left alone for a while, so each switch meets
// a quiet render thread, as a user's does.
//
// Usage: bench_map_switch [rounds (4)] [--raw]   (a round is 11 keys down the menu and 11 back)
//
// Prints the median, the 90th percentile and the largest, by projection and over every key, the
// load average before and after, and the processors the process may run on (the map's render
// threads follow them). --raw adds one line with every key's time, for a script that pools runs.
// QUORVANE_BENCH_PNG=folder writes the image each key brought to folder/key-N.png.
//
// Runs on the display QT_QPA_PLATFORM names (offscreen unless told; under xvfb-run give xcb), in
// a scratch home, with the cache built there from the resources' strips.

#include "PaneBench.h"
#include "map/CacheController.h"
#include "map/MapController.h"
#include "map/MapPane.h"
#include "map/MapView.h"
#include "places/Gazetteer.h"
#include "support/KeyTiming.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sched.h>
#include <vector>

using bench::runUntil;

namespace {

qint64 imageKey(const qv::MapPane& pane) {
    const qv::MapController* c = pane.mapView()->mapController();
    return c && !c->image().isNull() ? c->image().cacheKey() : 0;
}

// The image each paint of the map view showed, and when the paint ended.
struct PaintWatch : QObject {
    const qv::MapPane* pane = nullptr;
    QElapsedTimer clock;
    qint64 paintedKey = 0;
    double paintedAt = 0;
    bool inside = false;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || inside) return false;
        inside = true;
        QCoreApplication::sendEvent(watched, event);
        paintedKey = imageKey(*pane);
        paintedAt = double(clock.nsecsElapsed()) / 1e6;
        inside = false;
        return true;
    }
};

QByteArray loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly)) return "?";
    return file.readAll().split(' ').mid(0, 3).join(' ');
}

int allowedProcessors() {
    cpu_set_t set;
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 4;
    bool raw = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--raw") == 0)
            raw = true;
        else
            rounds = std::max(1, std::atoi(argv[i]));
    }
    const QByteArray loadBefore = loadAverage();
    const bench::ScratchHome home;
    QApplication app(argc, argv);
    const std::unique_ptr<qv::CacheController> cache = home.preparedCache();
    if (!cache) return 1;
    bench::PaneWindow shown(*cache);
    if (!shown.firstFrame()) return 1;
    qv::MapPane& pane = shown.pane;
    QComboBox* menu = pane.mapProjectionMenu();
    menu->setFocus();
    menu->setCurrentIndex(0);
    runUntil([] { return false; }, 1000);

    PaintWatch watch;
    watch.pane = &pane;
    watch.clock.start();
    pane.mapView()->installEventFilter(&watch);
    const QString pngFolder = qEnvironmentVariable("QUORVANE_BENCH_PNG");
    if (!pngFolder.isEmpty()) QDir().mkpath(pngFolder);
    std::vector<double> all;
    std::map<QString, std::vector<double>> byProjection;
    int missed = 0;
    for (int r = 0; r < rounds; ++r)
        for (int k = 0; k < 2 * (menu->count() - 1); ++k) {
            const qint64 before = imageKey(pane);
            const double pressed = double(watch.clock.nsecsElapsed()) / 1e6;
            QTest::keyClick(menu, k < menu->count() - 1 ? Qt::Key_Down : Qt::Key_Up);
            const bool shown = runUntil(
                [&] { return watch.paintedKey != before && watch.paintedAt > pressed; }, 5000);
            if (!shown) {
                ++missed;
                continue;
            }
            const double ms = watch.paintedAt - pressed;
            if (!pngFolder.isEmpty())
                pane.mapView()->mapController()->image().save(
                    QStringLiteral("%1/key-%2.png")
                        .arg(pngFolder)
                        .arg(all.size(), 3, 10, QChar('0')));
            all.push_back(ms);
            byProjection[menu->currentText()].push_back(ms);
            runUntil([] { return false; }, 400);
        }
    std::printf("projection switch, key to new map painted, ms (pane 760 x 520, %d rounds, %d "
                "processors allowed, load %s to %s)\n",
                rounds, allowedProcessors(), loadBefore.constData(), loadAverage().constData());
    for (const auto& [name, v] : byProjection)
        std::printf("  to %-24s median %6.2f  p90 %6.2f  largest %6.2f\n", qPrintable(name),
                    bench::nearestRank(v, 0.5), bench::nearestRank(v, 0.9),
                    bench::nearestRank(v, 1));
    if (missed) std::printf("  switches with no new map within 5 s: %d\n", missed);
    if (raw) {
        std::printf("  raw:");
        for (const double ms : all)
            std::printf(" %.3f", ms);
        std::printf("\n");
    }
    if (!all.empty())
        std::printf("  every switch: median %.2f  p90 %.2f  largest %.2f over %zu\n",
                    bench::nearestRank(all, 0.5), bench::nearestRank(all, 0.9),
                    bench::nearestRank(all, 1), all.size());
    return 0;
}
