#include "astronomy/AltitudeEvents.h"

#include "astronomy/Horizon.h"
#include "astronomy/Interpolation.h"
#include "astronomy/PlaceClock.h"
#include "calendar/CivilCalendar.h"

#include <cmath>
#include <optional>

namespace qv {

namespace {

constexpr double kStep = 900.0; // seconds between tabulated altitudes

// Rise and set: windows of two steps from local midnight; a crossing of h0 within the window is
// interpolated on the parabola through its ends and middle.
std::optional<Instant> findCrossing(CelestialBody body, bool rising, const PlaceClock& place,
                                    Instant start, Instant end, double h0) {
    // Each window's end is the next one's start, so it is computed once.
    double y1 = bodyAltitude(body, place, start);
    for (Instant t = start; t < end; t += 2 * kStep) {
        const double y3 = bodyAltitude(body, place, t + 2 * kStep);
        const bool crosses = rising ? (y1 < h0 && h0 <= y3) : (y1 > h0 && h0 >= y3);
        if (!crosses) {
            y1 = y3;
            continue;
        }
        const double y2 = bodyAltitude(body, place, t + kStep);
        const Instant g = t + kStep + kStep * interpolateCrossing(y1, y2, y3, h0);
        // A day whose length is not a whole number of windows ends inside the last one.
        if (g >= end) return std::nullopt;
        return g;
    }
    return std::nullopt;
}

// Transit: overlapping windows one step apart whose middle is highest. The first window is
// centred on local midnight so that a transit just after midnight is not missed; a vertex outside
// the day is left to the neighbouring day.
std::optional<Instant> findTransit(CelestialBody body, const PlaceClock& place, Instant start,
                                   Instant end) {
    double y1 = bodyAltitude(body, place, start - kStep);
    double y2 = bodyAltitude(body, place, start);
    for (Instant middle = start; middle < end + kStep; middle += kStep) {
        const double y3 = bodyAltitude(body, place, middle + kStep);
        if (y2 > y1 && y2 > y3) {
            const Instant g = middle + kStep * interpolateExtremum(y1, y2, y3);
            if (g >= start && g < end) return g;
        }
        y1 = y2;
        y2 = y3;
    }
    return std::nullopt;
}

} // namespace

bool findAltitudeEvent(CelestialBody body, AltitudeEvent event, const PlaceClock& place,
                       LocalDate day, LocalDate& eventDate, double* value, double h0) {
    const Instant start = place.gmtForLocalMidnight(day);
    Instant end = place.gmtForLocalMidnight(startOfDay(day) + 86400.0);
    if (!std::isfinite(start) || !std::isfinite(end)) return false;
    // A local day lasts 22 to 26 hours; a zone that says otherwise is searched for 24.
    if (!(end - start >= 22 * 3600.0 && end - start <= 26 * 3600.0)) end = start + 86400.0;
    std::optional<Instant> found;
    switch (event) {
    case AltitudeEvent::Rise:
        found = findCrossing(body, true, place, start, end, h0);
        break;
    case AltitudeEvent::Set:
        found = findCrossing(body, false, place, start, end, h0);
        break;
    case AltitudeEvent::Transit:
        found = findTransit(body, place, start, end);
        break;
    }
    if (!found) return false;
    eventDate = place.localTimeForGMT(*found);
    if (value) {
        *value = event == AltitudeEvent::Transit ? bodyAltitude(body, place, *found)
                                                 : bodyAzimuth(body, place, *found);
    }
    return true;
}

double daylightDuration(const PlaceClock& place, LocalDate day) {
    LocalDate rise = 0;
    LocalDate set = 0;
    const bool rose = findAltitudeEvent(CelestialBody::Sun, AltitudeEvent::Rise, place, day, rise,
                                        nullptr, sunHorizonAltitude);
    const bool didSet = findAltitudeEvent(CelestialBody::Sun, AltitudeEvent::Set, place, day, set,
                                          nullptr, sunHorizonAltitude);
    if (rose && didSet) return rise <= set ? set - rise : 86400.0 - (rise - set);
    if (rose) return 86400.0 - (rise - day);
    if (didSet) return set - day;
    const double altitude = bodyAltitude(CelestialBody::Sun, place, place.gmtForLocalTime(day));
    return altitude > sunHorizonAltitude ? 86400.0 : 0.0;
}

} // namespace qv
