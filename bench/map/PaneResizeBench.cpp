// The Map pane in a window that is resized again and again, as a user drags the palette's
// corner: how long the main thread is held by each resize (the old controller stopped and let
// go, the new one made; and the whole resize with Qt's layout and painting), and the resident
// memory after the first frame and after all resizes.
//
// Usage: bench_map_pane [resizes (72)] [seed (1)]
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise, in a scratch home, with
// the cache built there from the resources' strips. Between two resizes the event loop runs for
// a pseudo-random 0 to 120 ms (the seed fixes the sequence), so a resize meets the render thread
// at any stage of its first frame: the starfield, the projection, the shading, or the wait.

#include "PaneBench.h"
#include "ProcField.h"
#include "map/CacheController.h"
#include "map/MapPane.h"
#include "places/Gazetteer.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <vector>

using bench::runUntil;

namespace {

double residentMegabytes() {
    return procFieldMegabytes(QStringLiteral("/proc/self/status"), "VmRSS:");
}

void runFor(int milliseconds) {
    runUntil([] { return false; }, milliseconds);
}

// What the allocator holds: in use, and free but kept in its arenas, in MB.
struct Heap {
    double used = 0;
    double kept = 0;
};
Heap heap() {
    const struct mallinfo2 m = mallinfo2();
    return {double(m.uordblks + m.hblkhd) / 1048576, double(m.fordblks) / 1048576};
}

// Times the map view's own handling of each resize (its controller stopped, let go and made
// anew) by delivering the event itself.
class ResizeTimer : public QObject {
  public:
    explicit ResizeTimer(QWidget* view) : view_(view) { view->installEventFilter(this); }
    std::vector<double> times;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != view_ || event->type() != QEvent::Resize || inside_) return false;
        inside_ = true;
        QElapsedTimer timer;
        timer.start();
        QCoreApplication::sendEvent(view_, event);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        inside_ = false;
        return true;
    }

  private:
    QWidget* view_;
    bool inside_ = false;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const int resizes = argc > 1 ? std::atoi(argv[1]) : 72;
    const quint32 seed = argc > 2 ? quint32(std::atoi(argv[2])) : 1;
    const bench::ScratchHome home;
    QApplication app(argc, argv);
    const std::unique_ptr<qv::CacheController> cache = home.preparedCache();
    if (!cache) return 1;
    bench::PaneWindow shown(*cache);
    if (!shown.firstFrame()) return 1;
    qv::MapPane& pane = shown.pane;
    runFor(500);
    const double first = residentMegabytes();
    const Heap firstHeap = heap();

    ResizeTimer viewResizes(pane.mapView());
    QRandomGenerator random(seed);
    std::vector<double> held;
    for (int i = 0; i < resizes; ++i) {
        // Growing and shrinking over the sizes a palette takes, each one new.
        const int step = i % 24, w = 760 + 24 * (step < 12 ? step : 24 - step) + (i / 24) * 4;
        QElapsedTimer timer;
        timer.start();
        shown.window.resize(w, w * 2 / 3);
        QCoreApplication::sendPostedEvents(); // the layout hands the view its new size
        held.push_back(double(timer.nsecsElapsed()) / 1e6);
        runFor(int(random.bounded(121)));
    }
    runUntil([&] { return shown.hasImage(); }, 30000);
    runFor(500);
    const double last = residentMegabytes();
    const Heap lastHeap = heap();

    std::printf("map pane, %d resizes (seed %u):\n", resizes, seed);
    std::printf("  resident memory after the first frame: %.1f MB\n", first);
    std::printf("  resident memory after the resizes:     %.1f MB (%.2fx)\n", last, last / first);
    std::printf("  allocator, in use / free in its arenas: %.1f / %.1f MB, then %.1f / %.1f MB\n",
                firstHeap.used, firstHeap.kept, lastHeap.used, lastHeap.kept);
    const auto report = [](const char* what, const std::vector<double>& v) {
        std::printf("  %s: median %.2f ms, max %.2f ms\n", what, median(v),
                    v.empty() ? 0 : *std::max_element(v.begin(), v.end()));
    };
    report("main thread held by a resize (layout and painting included)", held);
    report("of which the map view's resize", viewResizes.times);
    return 0;
}
