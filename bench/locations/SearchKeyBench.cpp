// Search as you type in the Locations pane: the real pane over the shipped places, on the
// offscreen platform, shown at a palette's size and left 0.3 s, as a person looks before typing.
// Each word is typed letter by letter into the search field; a key's time runs from the key press
// until the event loop has nothing left to do, the table's repaint included. The field is cleared
// between words (not timed).
//
// usage: bench_locations [REPETITIONS] (default 15)
// Prints, per word and letter, in milliseconds: the first repetition (the first time each row is
// drawn) and the median and largest of the others, the median of the part spent before the
// repaint (the search and the list's bookkeeping) and the median processor time of the key.
#include "ShippedGazetteer.h"
#include "locations/LocationsPane.h"
#include "places/WordSearch.h"
#include "support/KeyTiming.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

using bench::cpuMilliseconds;
using bench::median;
using bench::settle;

namespace {

// Counts the paint events of a widget, to tell that a key did repaint the list.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(2, atoi(argv[1])) : 15;
    const char* words[] = {"london", "new york", "sao paulo", "tokyo", "b"};

    ShippedGazetteer shipped;
    qv::LocationsPane pane(shipped.gazetteer);
    pane.setUp();
    pane.view()->resize(640, 560);
    pane.view()->show();
    if (!QTest::qWaitForWindowExposed(pane.view())) {
        std::fprintf(stderr, "the pane was not shown\n");
        return 1;
    }
    // A moment before the first key, as a person looks before typing.
    QTest::qWait(300);
    settle();
    PaintCounter counter;
    pane.table()->viewport()->installEventFilter(&counter);
    QLineEdit* field = pane.searchField();
    field->setFocus();

    std::printf("places: %d; key to repainted list, ms (first repetition; median and largest of "
                "the %d others)\n",
                pane.itemsController()->rowCount(), repetitions - 1);
    int unpainted = 0;
    for (const char* word : words) {
        const int n = int(strlen(word));
        std::vector<double> first(static_cast<size_t>(n));
        std::vector<std::vector<double>> later(static_cast<size_t>(n));
        std::vector<std::vector<double>> laterHandled(static_cast<size_t>(n)); // before the repaint
        std::vector<std::vector<double>> laterCpu(static_cast<size_t>(n));
        for (int r = 0; r < repetitions; ++r) {
            field->clear();
            settle();
            for (int k = 0; k < n; ++k) {
                const int before = counter.paints;
                QElapsedTimer timer;
                const double cpu0 = cpuMilliseconds();
                timer.start();
                QTest::keyClick(field, word[k]);
                const double handled = double(timer.nsecsElapsed()) / 1e6;
                settle();
                const double ms = double(timer.nsecsElapsed()) / 1e6;
                const double cpu = cpuMilliseconds() - cpu0;
                if (counter.paints == before) ++unpainted;
                if (r == 0) {
                    first[size_t(k)] = ms;
                } else {
                    later[size_t(k)].push_back(ms);
                    laterHandled[size_t(k)].push_back(handled);
                    laterCpu[size_t(k)].push_back(cpu);
                }
            }
        }
        for (int k = 0; k < n; ++k) {
            const auto& v = later[size_t(k)];
            std::printf("  %-10s %-10.*s first %7.2f  median %6.2f  largest %6.2f  before the "
                        "repaint %6.2f  processor %6.2f\n",
                        word, k + 1, word, first[size_t(k)], median(v),
                        *std::max_element(v.begin(), v.end()), median(laterHandled[size_t(k)]),
                        median(laterCpu[size_t(k)]));
        }
    }
    if (unpainted) std::printf("keys that repainted nothing: %d\n", unpainted);
    return 0;
}
