#include "astronomy/AltitudeEvents.h"

#include "astronomy/AngleMath.h"
#include "astronomy/BodyTrack.h"
#include "astronomy/Horizon.h"
#include "astronomy/Interpolation.h"
#include "astronomy/PlaceClock.h"
#include "calendar/CivilCalendar.h"

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace qv {

namespace {

constexpr double kStep = 900.0; // seconds between tabulated altitudes

// The body seen from the place through a day's searches. Altitudes are compared by their sines,
// which order them the same way; only the three of a matching window are turned into degrees.
// The searches look at the same whole steps from the stretch's start, so each sine there is
// worked out once and kept for the next search.
struct Sky {
    Sky(CelestialBody body, const SkyPlace& place, Instant from, Instant to)
        : body(body), from(from), to(to), track(body, from, to), here(place),
          steps(static_cast<size_t>(std::ceil(to.secondsSince(from) / kStep)) + 1, kNotYet) {}

    double sinAltitude(Instant t) const {
        const double k = t.secondsSince(from) / kStep;
        if (!(k >= 0 && k < double(steps.size()) && k == std::floor(k)))
            return track.sinAltitude(here, t);
        double& kept = steps[static_cast<size_t>(k)];
        if (std::isnan(kept)) kept = track.sinAltitude(here, t);
        return kept;
    }
    double altitude(Instant t) const { return altitudeFromSine(sinAltitude(t)); }
    bool isFor(CelestialBody b, const SkyPlace& place, Instant a, Instant z) const {
        return b == body && a == from && z == to && place.latitude == here.latitude &&
               place.longitude == here.longitude;
    }

    static constexpr double kNotYet = std::numeric_limits<double>::quiet_NaN();
    const CelestialBody body;
    const Instant from, to;
    const BodyTrack track;
    const SkyPlace here;
    mutable std::vector<double> steps;
};

// The GMT stretch of one local day that the searches look through.
struct SearchDay {
    Instant start, end;
};

// From the place's local midnight to the next; none where its clock gives no finite midnight.
std::optional<SearchDay> searchDayFor(const PlaceClock& place, LocalDate day) {
    const Instant start = place.gmtForLocalMidnight(day);
    Instant end = place.gmtForLocalMidnight(startOfDay(day).plusSeconds(86400.0));
    if (!start.isFinite() || !end.isFinite()) return std::nullopt;
    // A local day lasts 22 to 26 hours; a zone that says otherwise is searched for 24.
    const double length = end.secondsSince(start);
    if (!(length >= 22 * 3600.0 && length <= 26 * 3600.0)) end = start.plusSeconds(86400.0);
    return SearchDay{start, end};
}

// The body through every instant any search of the day looks at. A month's searches look
// through each day a dozen times, for two bodies, so the last sky of each body is kept: per
// thread, as any thread may search, and only ever used by one search at a time.
const Sky& skyFor(CelestialBody body, const PlaceClock& place, const SearchDay& day) {
    const Instant from = day.start.plusSeconds(-kStep), to = day.end.plusSeconds(2 * kStep);
    const SkyPlace here(place);
    thread_local std::optional<Sky> kept[2];
    std::optional<Sky>& sky = kept[body == CelestialBody::Moon ? 1 : 0];
    if (!sky || !sky->isFor(body, here, from, to)) sky.emplace(body, here, from, to);
    return *sky;
}

// Rise and set: windows of two steps from local midnight; a crossing of h0 within the window is
// interpolated on the parabola through its ends and middle.
std::optional<Instant> findCrossing(const Sky& sky, bool rising, const SearchDay& day, double h0) {
    const Instant start = day.start, end = day.end;
    // No altitude lies beyond the zenith or the nadir, where the sine would turn back.
    if (!(std::fabs(h0) <= 90.0)) return std::nullopt;
    const double s0 = std::sin(h0 * kRadiansPerDegree);
    // Each window's end is the next one's start, so it is computed once.
    double s1 = sky.sinAltitude(start);
    for (Instant t = start; t < end; t = t.plusSeconds(2 * kStep)) {
        const double s3 = sky.sinAltitude(t.plusSeconds(2 * kStep));
        const bool crosses = rising ? (s1 < s0 && s0 <= s3) : (s1 > s0 && s0 >= s3);
        if (!crosses) {
            s1 = s3;
            continue;
        }
        const double n = interpolateCrossing(
            altitudeFromSine(s1), sky.altitude(t.plusSeconds(kStep)), altitudeFromSine(s3), h0);
        const Instant g = t.plusSeconds(kStep + kStep * n);
        // A day whose length is not a whole number of windows ends inside the last one.
        if (g >= end) return std::nullopt;
        return g;
    }
    return std::nullopt;
}

// Transit: overlapping windows one step apart whose middle is highest. The first window is
// centred on local midnight so that a transit just after midnight is not missed; a vertex outside
// the day is left to the neighbouring day.
std::optional<Instant> findTransit(const Sky& sky, const SearchDay& day) {
    const Instant start = day.start, end = day.end;
    double s1 = sky.sinAltitude(start.plusSeconds(-kStep));
    double s2 = sky.sinAltitude(start);
    for (Instant middle = start; middle < end.plusSeconds(kStep);
         middle = middle.plusSeconds(kStep)) {
        const double s3 = sky.sinAltitude(middle.plusSeconds(kStep));
        if (s2 > s1 && s2 > s3) {
            const Instant g = middle.plusSeconds(kStep * interpolateExtremum(altitudeFromSine(s1),
                                                                             altitudeFromSine(s2),
                                                                             altitudeFromSine(s3)));
            if (g >= start && g < end) return g;
        }
        s1 = s2;
        s2 = s3;
    }
    return std::nullopt;
}

} // namespace

std::optional<AltitudeEventFound> findAltitudeEvent(CelestialBody body, AltitudeEvent event,
                                                    const PlaceClock& place, LocalDate day,
                                                    double h0) {
    const auto searched = searchDayFor(place, day);
    if (!searched) return std::nullopt;
    const Sky& sky = skyFor(body, place, *searched);
    std::optional<Instant> found;
    switch (event) {
    case AltitudeEvent::Rise:
        found = findCrossing(sky, true, *searched, h0);
        break;
    case AltitudeEvent::Set:
        found = findCrossing(sky, false, *searched, h0);
        break;
    case AltitudeEvent::Transit:
        found = findTransit(sky, *searched);
        break;
    }
    if (!found) return std::nullopt;
    AltitudeEventFound result;
    result.date = place.localTimeForGMT(*found);
    if (event == AltitudeEvent::Transit) {
        result.angleDeg = sky.altitude(*found);
    } else {
        const SubPoint below = sky.track.subPoint(*found);
        result.angleDeg = initialCourse(sky.here.latitude, sky.here.longitude, below.latitudeDeg,
                                        below.longitudeDeg);
    }
    return result;
}

double daylightDuration(const PlaceClock& place, LocalDate day) {
    std::optional<LocalDate> rise, set;
    if (const auto searched = searchDayFor(place, day)) {
        // Sunrise and sunset are looked for along the same stretch of the sun's path.
        const Sky& sky = skyFor(CelestialBody::Sun, place, *searched);
        if (const auto t = findCrossing(sky, true, *searched, sunHorizonAltitude))
            rise = place.localTimeForGMT(*t);
        if (const auto t = findCrossing(sky, false, *searched, sunHorizonAltitude))
            set = place.localTimeForGMT(*t);
    }
    if (rise && set)
        return *rise <= *set ? set->secondsSince(*rise) : 86400.0 - rise->secondsSince(*set);
    if (rise) return 86400.0 - rise->secondsSince(day);
    if (set) return set->secondsSince(day);
    const double altitude = bodyAltitude(CelestialBody::Sun, place, place.gmtForLocalTime(day));
    return altitude > sunHorizonAltitude ? 86400.0 : 0.0;
}

} // namespace qv
