// One redraw of a strip of ten clocks: the local time and zone of each place, its text, and the
// painting of every tile (or of the whole window) into an image.
#include "StripPlaces.h"
#include "strip/ClockText.h"
#include "strip/DigitalClockView.h"
#include "strip/StripController.h"
#include "strip/StripWindow.h"
#include "support/PinnedClock.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

struct TenClocks {
    StripPlaces places;
    qv::StripController strip{*places.gazetteer};
    TenClocks() {
        // Every option on: the longest text, with the weekday and the zone looked up.
        for (const char* key :
             {"StripWindowUse24HourClock", "StripWindowShowSeconds", "StripWindowShowWeekday",
              "StripWindowShowZone", "StripWindowShowRegion", "StripWindowShowCountry"})
            qv::UserDefaults::standard().setBool(key, true);
        strip.setUp();
        strip.setNumberOfClocks(10);
        const char* keys[] = {"6104", "4515", "2933", "77"};
        for (int i = 0; i < 10; ++i)
            strip.clockControllers()[size_t(i)]->clockView()->locationPicker()->setLocation(
                places.at(keys[i % 4]));
    }
    qv::DigitalClockTileView* tile(int i) {
        return strip.clockControllers()[size_t(i)]->clockView()->tileView();
    }
};

TenClocks& clocks() {
    static TenClocks c;
    return c;
}

// Conversion and formatting alone.
void BM_TenClockTexts(benchmark::State& state) {
    TenClocks& c = clocks();
    qv::Instant t = qv::now();
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i)
            benchmark::DoNotOptimize(c.tile(i)->timeStringAt(t));
        t = t.plusSeconds(0.25);
    }
}
BENCHMARK(BM_TenClockTexts);

// What the heartbeat costs: every tile computes its text and paints its gradient and digits.
void BM_TenTilesRedraw(benchmark::State& state) {
    TenClocks& c = clocks();
    QImage image(c.strip.window()->size(), QImage::Format_ARGB32_Premultiplied);
    qv::Instant t = qv::now();
    for (auto _ : state) {
        QPainter p(&image);
        for (int i = 0; i < 10; ++i) {
            qv::DigitalClockTileView* tile = c.tile(i);
            p.save();
            p.translate(tile->mapTo(c.strip.window(), QPoint()));
            tile->draw(p, t);
            p.restore();
        }
        t = t.plusSeconds(0.25);
    }
}
BENCHMARK(BM_TenTilesRedraw);

// One heartbeat of a strip of three clocks with the first options, when no text changed: what
// the idle strip does four times a second.
void BM_ThreeClockIdleHeartbeat(benchmark::State& state) {
    const char* const timeOptions[] = {"StripWindowUse24HourClock", "StripWindowShowSeconds",
                                       "StripWindowShowWeekday", "StripWindowShowZone"};
    for (const char* key : timeOptions)
        qv::UserDefaults::standard().setBool(key, false);
    qv::StripController strip(*clocks().places.gazetteer);
    strip.setUp();
    strip.heartbeat().disconnect(); // the benchmark ticks by hand
    strip.window()->show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        strip.clockHeartbeat();
        QCoreApplication::processEvents();
    }
    for (const char* key : timeOptions) // as the other benchmarks expect them
        qv::UserDefaults::standard().setBool(key, true);
}
BENCHMARK(BM_ThreeClockIdleHeartbeat);

// One beat of a shown strip of ten clocks with the seconds shown: every clock's text changes,
// its changed digits are laid out and painted, as once a second on screen.
void BM_TenClockSecondsHeartbeat(benchmark::State& state) {
    TenClocks& c = clocks();
    PinnedClock pinned{qv::now()};
    c.strip.heartbeat().disconnect(); // the benchmark ticks by hand
    c.strip.window()->show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        pinned.set(pinned.instant().plusSeconds(1));
        c.strip.clockHeartbeat();
        QCoreApplication::processEvents();
    }
    c.strip.window()->hide();
}
BENCHMARK(BM_TenClockSecondsHeartbeat);

// The whole window: title bar, pickers with their labels, tiles and grow box.
void BM_TenClockWindowRender(benchmark::State& state) {
    TenClocks& c = clocks();
    QImage image(c.strip.window()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        c.strip.window()->render(&image);
}
BENCHMARK(BM_TenClockWindowRender);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
