// One clock's work per tick: the local time and the zone abbreviation of a place at an instant.
#include "PlacesFixture.h"

#include "calendar/CivilCalendar.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace qv;

namespace {

// The places the benchmarks look up, one for each kind of zone rule: none, a northern and a
// southern summer, and a table by year. The fixture must be filled before writeResources() and
// open(), and g points to what f opened, so f has to live as long as g is used.
struct World {
    World() {
        f.zones.append(f.zone("B/Fixed", "+05:30"));
        f.zones.append(
            f.zone("B/North", "-05:00", "+1:00", "REL 2ND SUN MAR 02:00", "REL 1ST SUN NOV 02:00"));
        f.zones.append(
            f.zone("B/South", "+10:00", "+1:00", "REL 1ST SUN OCT 02:00", "REL 1ST SUN APR 03:00"));
        f.zones.append(f.zone("B/Table", "+03:30", "+1:00", "TBL", "TBL"));
        QVariantMap rows;
        // Rows for 2000 to 2039, so the year 2026 in which tick() starts has one.
        for (int y = 2000; y < 2040; ++y)
            rows[QString::number(y)] =
                QVariantMap{{"StartRule", "ABS 21 MAR 00:00"}, {"EndRule", "ABS 21 SEP 00:00"}};
        f.zoneTable["B/Table"] = rows;
        for (const char* id : {"B/Fixed", "B/North", "B/South", "B/Table"})
            f.corePlaces.append(f.place(id, id, id));
        f.writeResources();
        g = &f.open();
    }
    PlacesFixture f;
    Gazetteer* g;
};

// Built at the first call, which comes from a running benchmark and so after main() has made the
// application object.
World& world() {
    static World w;
    return w;
}

void tick(benchmark::State& state, const char* zone) {
    Gazetteer& g = *world().g;
    // Looked up before the loop, so the search by key is not timed.
    const LocationRef place = g.locationForKey(zone);
    Instant t = instantForCivil(2026, 12, 18, 9, 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(g.localTimeForGMT(t, *place));
        benchmark::DoNotOptimize(g.localZoneStringForGMT(t, *place));
        // Each pass asks for a new instant: 4,000,000 passes cover 1,000,000 seconds, about eleven
        // and a half days.
        t = t.plusSeconds(0.25);
    }
}

} // namespace

BENCHMARK_CAPTURE(tick, fixed_offset, "B/Fixed");
BENCHMARK_CAPTURE(tick, northern_dst, "B/North");
BENCHMARK_CAPTURE(tick, southern_dst, "B/South");
BENCHMARK_CAPTURE(tick, year_table, "B/Table");

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
