// The palette window on the Locations pane resized again and again, as a user drags its corner:
// each resize is timed from the resize asked of the window system until the pane has been
// painted at the new size and the event loop has nothing left to do.
//
// usage: bench_locations_pane [RESIZES (144)] [SEED (1)] [locations | palette | bare]
//   locations: the real pane over the shipped places in the palette window (the default)
//   palette:   the palette window with its box empty (its frame and toolbar)
//   bare:      a bare Qt window, the floor
//
// Run it on a real X server (xvfb-run, QT_QPA_PLATFORM=xcb): on the offscreen platform a resize
// is not a round trip to the window system. The sizes are a walk of 4 to 32 pixels a step, each
// way, over what a palette takes; between two resizes the event loop runs a pseudo-random 0 to
// 16 ms, as a drag's next motion comes. The seed fixes both. Prints the median, 90th and 99th
// percentile and the longest of the times, and the median processor time of a resize.
#include "LocationsPalette.h"
#include "support/KeyTiming.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QRandomGenerator>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using bench::cpuMilliseconds;
using bench::settle;

namespace {

// Counts the events of one type that an object gets.
class EventCount : public QObject {
  public:
    EventCount(QObject* watched, QEvent::Type type) : type_(type) {
        watched->installEventFilter(this);
    }
    int count() const { return count_; }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count_ += event->type() == type_;
        return false;
    }

  private:
    QEvent::Type type_;
    int count_ = 0;
};

// A drag's sizes: each step 4 to 32 pixels wider or narrower, taller or shorter, kept within a
// palette's range.
QSize nextSize(QSize size, QRandomGenerator& random) {
    const auto step = [&](int value, int lo, int hi) {
        const int by = 4 + int(random.bounded(29));
        const int to = random.bounded(2) ? value + by : value - by;
        return to < lo || to > hi ? value + (value + by > hi ? -by : by) : to;
    };
    return {step(size.width(), 620, 1020), step(size.height(), 560, 860)};
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    const int resizes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 144;
    const quint32 seed = argc > 2 ? quint32(std::atoi(argv[2])) : 1;
    const char* mode = argc > 3 ? argv[3] : "locations";
    const bool bare = std::strcmp(mode, "bare") == 0;
    const bool withPane = std::strcmp(mode, "palette") != 0 && !bare;

    std::unique_ptr<LocationsPalette> shown;
    std::unique_ptr<QWidget> bareWindow;
    QWidget* window = nullptr;
    QSize size(760, 640);
    if (bare) {
        bareWindow = std::make_unique<QWidget>();
        window = bareWindow.get();
        window->resize(size);
        window->show();
        if (!QTest::qWaitForWindowExposed(window)) return 1;
    } else {
        shown = std::make_unique<LocationsPalette>(withPane);
        if (!shown->show(size)) return 1;
        window = shown->window();
    }
    // A moment on screen first, as a person looks before dragging.
    QTest::qWait(300);
    settle();
    // The list is what a resize shows anew; a window without it is watched itself.
    QWidget* watched = withPane ? shown->pane.table()->viewport() : window;
    const EventCount paints(watched, QEvent::Paint);

    QRandomGenerator random(seed);
    std::vector<double> wall, cpu;
    int unpainted = 0;
    for (int i = 0; i < resizes; ++i) {
        size = nextSize(size, random);
        const int before = paints.count();
        const double cpu0 = cpuMilliseconds();
        QElapsedTimer timer;
        timer.start();
        window->resize(size);
        while (!(window->size() == size && paints.count() > before) && timer.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        settle();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (paints.count() == before || window->size() != size) {
            ++unpainted;
        } else {
            wall.push_back(ms);
            cpu.push_back(cpuMilliseconds() - cpu0);
        }
        QTest::qWait(int(random.bounded(17)));
    }

    std::printf("%s, %d resizes (seed %u), resize to repainted, ms: median %.2f  p90 %.2f  p99 "
                "%.2f  longest %.2f  processor median %.2f\n",
                bare       ? "bare window"
                : withPane ? "Locations pane"
                           : "palette, box empty",
                resizes, seed, bench::nearestRank(wall, 0.5), bench::nearestRank(wall, 0.9),
                bench::nearestRank(wall, 0.99), bench::nearestRank(wall, 1),
                bench::nearestRank(cpu, 0.5));
    if (unpainted) std::printf("  resizes not repainted within 2 s: %d\n", unpainted);
    return 0;
}
