// A month change in the Almanac pane: the real pane over the shipped places, on the offscreen
// platform (or the display QT_QPA_PLATFORM names), shown at its own size with New York City chosen.
// The month section of the date field has the focus; each Up or Down key moves the date a month
// and is timed from the key press until the event loop has nothing left to do, the pane's
// repaint (the moon picture among it) included. The keys walk 24 months forward and back again,
// and each key counts as "moon shown" or "below the horizon" by the moon's apparent altitude at
// the moment the pane shows.
//
// usage: bench_almanac [ROUNDS] (default 3; a round is 176 keys)
// With QUORVANE_BENCH_PNG=PREFIX set, the pane after each of the first 22 keys is also written
// to PREFIX-NN.png (those keys are then not timed), to compare two builds' pictures.
// Prints, in milliseconds, the median and largest key of each kind, the median of the part spent
// before the repaint (the month's astronomy and the texts), the median processor time of a key
// and the median time of the moon view's own paint.
#include "ShippedGazetteer.h"
#include "almanac/AlmanacPane.h"
#include "almanac/MoonView.h"
#include "astronomy/Horizon.h"
#include "places/LocationClock.h"
#include "places/LocationPicker.h"
#include "support/KeyTiming.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QEvent>
#include <QSlider>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

using bench::cpuMilliseconds;
using bench::median;
using bench::settle;

namespace {

// Times a widget's own paint: the filter hands the paint event on itself (its own filtering
// passed over) and takes the time around it.
struct PaintClock : QObject {
    int paints = 0;
    double lastMs = 0;
    bool inside = false;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || inside) return false;
        inside = true;
        QElapsedTimer timer;
        timer.start();
        QCoreApplication::sendEvent(watched, event);
        lastMs = double(timer.nsecsElapsed()) / 1e6;
        ++paints;
        inside = false;
        return true;
    }
};

struct Kind {
    std::vector<double> wall, handled, cpu, moonPaint;
    int unpainted = 0;
};

// The offscreen platform's note on every resize says nothing here.
void quietSizeHints(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (text.contains(QLatin1String("propagateSizeHints"))) return;
    std::fprintf(stderr, "%s\n", qPrintable(text));
    if (type == QtFatalMsg) abort();
}

} // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(quietSizeHints);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;

    ShippedGazetteer shipped;
    const qv::LocationRef place = shipped.gazetteer.locationForKey(QStringLiteral("6104"));
    if (!place) {
        std::fprintf(stderr, "New York City (6104) is not among the shipped places\n");
        return 1;
    }
    qv::AlmanacPane pane(shipped.gazetteer, shipped.defaults);
    pane.setUp();
    pane.preparePane();
    pane.view()->adjustSize();
    pane.view()->show();
    if (!QTest::qWaitForWindowExposed(pane.view())) {
        std::fprintf(stderr, "the pane was not shown\n");
        return 1;
    }
    pane.paneView()->locationPicker()->setLocation(place);
    pane.locationPickerSelectionDidChange();
    QDateEdit* field = pane.paneView()->datePicker();
    // 21:00 at the place, when the moon stands in the evening sky in some months and not others.
    pane.paneView()->timeSlider()->setValue(21 * 12);
    settle();
    QTest::qWait(300);
    settle();
    field->setFocus();
    field->setCurrentSection(QDateTimeEdit::MonthSection);
    qv::MoonView* moon = pane.paneView()->moonView();
    PaintClock moonPaints;
    moon->installEventFilter(&moonPaints);

    const QString pngPrefix = qEnvironmentVariable("QUORVANE_BENCH_PNG");
    constexpr int kYears = 8;
    Kind up, down; // the moon shown, or below the horizon
    const auto moonShown = [&] {
        const qv::LocationClock clock(place);
        const qv::Instant t = moon->date();
        const double a = qv::bodyAltitude(qv::CelestialBody::Moon, clock, t);
        return a + qv::atmosphericRefraction(a) >= qv::moonHorizonAltitude;
    };
    for (int r = 0; r < rounds; ++r) {
        for (int k = 0; k < 22 * kYears; ++k) {
            if (k % 22 == 0) { // January of the next year, not timed
                field->setDate(QDate(2026 + k / 22, 1, 27));
                settle();
                field->setCurrentSection(QDateTimeEdit::MonthSection);
            }
            const int before = moonPaints.paints;
            const double cpu0 = cpuMilliseconds();
            QElapsedTimer timer;
            timer.start();
            QTest::keyClick(field, k % 22 < 11 ? Qt::Key_Up : Qt::Key_Down);
            const double handled = double(timer.nsecsElapsed()) / 1e6;
            settle();
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            const double cpu = cpuMilliseconds() - cpu0;
            if (!pngPrefix.isEmpty() && r == 0 && k < 22) {
                pane.view()->grab().save(
                    QStringLiteral("%1-%2.png").arg(pngPrefix).arg(k, 2, 10, QLatin1Char('0')));
                continue;
            }
            Kind& kind = moonShown() ? up : down;
            if (moonPaints.paints == before) {
                ++kind.unpainted;
                continue;
            }
            kind.wall.push_back(ms);
            kind.handled.push_back(handled);
            kind.cpu.push_back(cpu);
            kind.moonPaint.push_back(moonPaints.lastMs);
        }
    }
    std::printf("month change, key to repainted pane, ms (pane %d x %d, %d rounds of %d keys)\n",
                pane.view()->width(), pane.view()->height(), rounds, 22 * kYears);
    const auto print = [](const char* name, const Kind& k) {
        if (k.wall.empty()) {
            std::printf("  %-20s none\n", name);
            return;
        }
        std::printf("  %-20s keys %3zu  median %6.2f  largest %6.2f  before the repaint %6.2f  "
                    "processor %6.2f  moon view's paint %6.2f\n",
                    name, k.wall.size(), median(k.wall),
                    *std::max_element(k.wall.begin(), k.wall.end()), median(k.handled),
                    median(k.cpu), median(k.moonPaint));
        if (k.unpainted)
            std::printf("  %-20s keys that left the moon view unpainted: %d\n", name, k.unpainted);
    };
    print("moon shown", up);
    print("below the horizon", down);
    return 0;
}
