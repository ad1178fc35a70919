// Writes tests/astronomy/data/almanac_year.tsv: every event the almanac finds through a year at
// five places, as the library computes them, so that a faster search can be held to the same
// results. Build the target make_almanac_year_table and run it with the output path; the table
// was made once, before the search was reworked, and is committed.
//
// A rise or set whose crossing the old search did not take from its window's parabola (its
// iteration did not settle, or left the window for a straight line) is marked "grazing": those
// were meant to change, and the reference tables of a modern ephemeris judge them instead.
#include "astronomy/AlmanacYear.h" // tests/astronomy

#include <cstdio>
#include <cstring>

namespace {

using namespace qv;

// The root within [-1, 1] of the parabola through (-1, y1), (0, y2), (1, y3) at y0, or NaN.
double parabolaRoot(double y1, double y2, double y3, double y0) {
    const double a = (y1 + y3) / 2.0 - y2, b = (y3 - y1) / 2.0, c = y2 - y0;
    if (a == 0.0) return b == 0.0 ? NAN : -c / b;
    const double d = b * b - 4.0 * a * c;
    if (d < 0.0) return NAN;
    for (double n : {(-b + std::sqrt(d)) / (2.0 * a), (-b - std::sqrt(d)) / (2.0 * a)})
        if (std::fabs(n) <= 1.0) return n;
    return NAN;
}

// Whether the crossing window's iteration missed the parabola's own root by more than half a
// second (the search's windows: two 900 s steps from local midnight).
bool grazing(const test::DailySearch& s, const PlaceClock& place, LocalDate day) {
    if (s.event == AltitudeEvent::Transit) return false;
    const bool rising = s.event == AltitudeEvent::Rise;
    const Instant start = place.gmtForLocalMidnight(day);
    const double h0 = s.altitude;
    for (Instant t = start; t < start.plusSeconds(26 * 3600.0); t = t.plusSeconds(1800.0)) {
        const double y1 = bodyAltitude(s.body, place, t);
        const double y3 = bodyAltitude(s.body, place, t.plusSeconds(1800.0));
        if (rising ? (y1 < h0 && h0 <= y3) : (y1 > h0 && h0 >= y3)) {
            const double y2 = bodyAltitude(s.body, place, t.plusSeconds(900.0));
            const double exact = parabolaRoot(y1, y2, y3, h0);
            return !(std::fabs(interpolateCrossing(y1, y2, y3, h0) - exact) * 900.0 <= 0.5);
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf(
            "usage: %s OUTPUT.tsv\n\nWrites every event the almanac finds through a year at "
            "five places\n(tests/astronomy/data/almanac_year.tsv). Needs nothing beyond "
            "the build:\n    cmake --build build --target make_almanac_year_table\n",
            argv[0]);
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.tsv\n", argv[0]);
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "# place\tlocal_day\tlimit\tevent\tlocal_date_or_none\tvalue\tgrazing\n");
    const auto events = test::almanacYear();
    const auto places = test::almanacYearPlaces();
    std::size_t i = 0;
    for (const auto& p : places) {
        for (LocalDate day = localDateForCivil(test::kAlmanacYear, 1, 1);
             day < localDateForCivil(test::kAlmanacYear + 1, 1, 1);
             day = day.plusSeconds(86400.0)) {
            for (const test::DailySearch& s : test::kDailySearches) {
                const test::AlmanacEvent& e = events[i++];
                std::fprintf(out, "%s\t%s\t%s\t%s\t", e.place.c_str(), e.day.c_str(),
                             e.limit.c_str(), e.event.c_str());
                if (std::isnan(e.when))
                    std::fprintf(out, "none\t-\t-\n");
                else
                    std::fprintf(out, "%.3f\t%.6f\t%s\n", e.when, e.value,
                                 grazing(s, *p.clock, day) ? "grazing" : "-");
            }
        }
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
