// One month of the almanac's work for one place, and the position routines beneath it.
#include "astronomy/AlmanacYear.h" // tests/astronomy
#include "astronomy/AltitudeEvents.h"
#include "astronomy/Horizon.h"
#include "astronomy/JulianDay.h"
#include "astronomy/MoonPhases.h"
#include "astronomy/Positions.h"
#include "calendar/CivilCalendar.h"

#include <benchmark/benchmark.h>

namespace {

using namespace qv;

// Each iteration does the whole month again: the daily searches for all 31 days, then one search
// for each of four moon phases. The count restarts inside the loop, so the reported figure is one
// month's finds, not a sum over iterations.
void BM_MonthOfAlmanac(benchmark::State& state) {
    const test::UsEasternPlace place(40.71, -74.01);
    const LocalDate first = localDateForCivil(2026, 3, 1);
    const int days = daysInMonth(2026, 3);
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (int d = 0; d < days; ++d) {
            // The last day, d = 30, starts 30 * 86400 = 2592000 seconds after the first.
            const LocalDate day = first.plusSeconds(d * 86400.0);
            for (const test::DailySearch& s : test::kDailySearches) {
                const auto event = findAltitudeEvent(s.body, s.event, place, day, s.altitude);
                found += event.has_value();
                benchmark::DoNotOptimize(event);
            }
        }
        // The phase search takes a Julian day in GMT, so the local first of the month is converted
        // beforehand.
        const JulianDay jd = julianDayForDate(place.gmtForLocalTime(first));
        for (int kind = 0; kind < 4; ++kind)
            benchmark::DoNotOptimize(moonPhaseJulianDay(static_cast<MoonPhaseKind>(kind), jd));
        benchmark::DoNotOptimize(found);
    }
    state.counters["searches"] = days * static_cast<double>(std::size(test::kDailySearches));
    state.counters["found"] = found;
}
BENCHMARK(BM_MonthOfAlmanac)->Unit(benchmark::kMillisecond);

// Stepping 0.01 day (14.4 minutes) gives each call a new input; 100 iterations span one day.
void BM_Position(benchmark::State& state, BodyPosition (*position)(JulianDay)) {
    JulianDay jd{2461100.5};
    for (auto _ : state) {
        BodyPosition p = position(jd);
        benchmark::DoNotOptimize(p);
        jd = jd.plusDays(0.01);
    }
}
BENCHMARK_CAPTURE(BM_Position, Sun, sunPosition);
BENCHMARK_CAPTURE(BM_Position, Moon, moonPosition);

} // namespace

BENCHMARK_MAIN();
