// One month of the almanac's work for one place, and the position routines beneath it.
#include "astronomy/AltitudeEvents.h"
#include "astronomy/Horizon.h"
#include "astronomy/JulianDay.h"
#include "astronomy/MoonPhases.h"
#include "astronomy/Positions.h"
#include "astronomy/TestPlaces.h" // tests/astronomy
#include "calendar/CivilCalendar.h"

#include <benchmark/benchmark.h>

namespace {

using namespace qv;

struct Search {
    CelestialBody body;
    AltitudeEvent event;
    double altitude;
};

// What the almanac shows for each day: sunrise, transit and sunset, the three twilights at dawn
// and dusk, and moonrise, transit and moonset.
const Search kDailySearches[] = {
    {CelestialBody::Sun, AltitudeEvent::Rise, sunHorizonAltitude},
    {CelestialBody::Sun, AltitudeEvent::Transit, 0},
    {CelestialBody::Sun, AltitudeEvent::Set, sunHorizonAltitude},
    {CelestialBody::Sun, AltitudeEvent::Rise, civilTwilightAltitude},
    {CelestialBody::Sun, AltitudeEvent::Set, civilTwilightAltitude},
    {CelestialBody::Sun, AltitudeEvent::Rise, nauticalTwilightAltitude},
    {CelestialBody::Sun, AltitudeEvent::Set, nauticalTwilightAltitude},
    {CelestialBody::Sun, AltitudeEvent::Rise, astronomicalTwilightAltitude},
    {CelestialBody::Sun, AltitudeEvent::Set, astronomicalTwilightAltitude},
    {CelestialBody::Moon, AltitudeEvent::Rise, moonHorizonAltitude},
    {CelestialBody::Moon, AltitudeEvent::Transit, 0},
    {CelestialBody::Moon, AltitudeEvent::Set, moonHorizonAltitude},
};

void BM_MonthOfAlmanac(benchmark::State& state) {
    const test::UsEasternPlace place(40.71, -74.01);
    const LocalDate first = instantForCivil(2026, 3, 1);
    const int days = daysInMonth(2026, 3);
    for (auto _ : state) {
        int found = 0;
        for (int d = 0; d < days; ++d) {
            const LocalDate day = first + d * 86400.0;
            for (const Search& s : kDailySearches) {
                LocalDate when = 0;
                double value = 0;
                found += findAltitudeEvent(s.body, s.event, place, day, when, &value, s.altitude);
                benchmark::DoNotOptimize(when);
            }
        }
        const double jd = julianDayForDate(place.gmtForLocalTime(first));
        for (int kind = 0; kind < 4; ++kind)
            benchmark::DoNotOptimize(moonPhaseJulianDay(static_cast<MoonPhaseKind>(kind), jd));
        benchmark::DoNotOptimize(found);
    }
    state.counters["searches"] = days * static_cast<double>(std::size(kDailySearches));
}
BENCHMARK(BM_MonthOfAlmanac)->Unit(benchmark::kMillisecond);

void BM_Position(benchmark::State& state, void (*position)(BodyPosition&, double)) {
    double jd = 2461100.5;
    for (auto _ : state) {
        BodyPosition p;
        position(p, jd);
        benchmark::DoNotOptimize(p);
        jd += 0.01;
    }
}
BENCHMARK_CAPTURE(BM_Position, Sun, sunPosition);
BENCHMARK_CAPTURE(BM_Position, Moon, moonPosition);

} // namespace

BENCHMARK_MAIN();
