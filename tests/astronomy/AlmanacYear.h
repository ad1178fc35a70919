#pragma once

#include "TestPlaces.h"
#include "astronomy/AltitudeEvents.h"
#include "astronomy/Horizon.h"
#include "astronomy/Interpolation.h"
#include "calendar/CivilCalendar.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// Every search the almanac makes for a day, and a year of them for five places from the equator to
// 78 degrees: shared by the regression test, the benchmark and the program that wrote the table.
namespace qv::test {

struct DailySearch {
    CelestialBody body;
    AltitudeEvent event;
    double altitude;
    const char* limit;
    const char* eventName;
};

// Sunrise, transit and sunset, the three twilights at dawn and dusk, and moonrise, transit and
// moonset.
inline const DailySearch kDailySearches[] = {
    {CelestialBody::Sun, AltitudeEvent::Rise, sunHorizonAltitude, "sun", "rise"},
    {CelestialBody::Sun, AltitudeEvent::Transit, 0, "sun", "transit"},
    {CelestialBody::Sun, AltitudeEvent::Set, sunHorizonAltitude, "sun", "set"},
    {CelestialBody::Sun, AltitudeEvent::Rise, civilTwilightAltitude, "civil", "rise"},
    {CelestialBody::Sun, AltitudeEvent::Set, civilTwilightAltitude, "civil", "set"},
    {CelestialBody::Sun, AltitudeEvent::Rise, nauticalTwilightAltitude, "nautical", "rise"},
    {CelestialBody::Sun, AltitudeEvent::Set, nauticalTwilightAltitude, "nautical", "set"},
    {CelestialBody::Sun, AltitudeEvent::Rise, astronomicalTwilightAltitude, "astronomical", "rise"},
    {CelestialBody::Sun, AltitudeEvent::Set, astronomicalTwilightAltitude, "astronomical", "set"},
    {CelestialBody::Moon, AltitudeEvent::Rise, moonHorizonAltitude, "moon", "rise"},
    {CelestialBody::Moon, AltitudeEvent::Transit, 0, "moon", "transit"},
    {CelestialBody::Moon, AltitudeEvent::Set, moonHorizonAltitude, "moon", "set"},
};

struct YearPlace {
    const char* name;
    std::unique_ptr<PlaceClock> clock;
};

inline std::vector<YearPlace> almanacYearPlaces() {
    std::vector<YearPlace> places;
    places.push_back({"equator", std::make_unique<FixedOffsetPlace>(0.0, 0.0)});
    places.push_back({"sydney", std::make_unique<FixedOffsetPlace>(-33.87, 151.21, 10)});
    places.push_back({"newyork", std::make_unique<UsEasternPlace>(40.71, -74.01)});
    places.push_back({"reykjavik", std::make_unique<FixedOffsetPlace>(64.15, -21.94)});
    places.push_back({"longyearbyen", std::make_unique<FixedOffsetPlace>(78.22, 15.65, 1)});
    return places;
}

inline constexpr int kAlmanacYear = 2026;

// One search's result: the event's local date (NaN when not found) and the value written with it.
struct AlmanacEvent {
    std::string place, day, limit, event;
    double when = NAN;
    double value = NAN;
};

inline std::string dayText(LocalDate day) {
    const CivilFields f = civilForLocalDate(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", f.year, f.month, f.day);
    return text;
}

// Every search of every day of the year at every place, in that order.
inline std::vector<AlmanacEvent> almanacYear() {
    std::vector<AlmanacEvent> events;
    const LocalDate first = localDateForCivil(kAlmanacYear, 1, 1);
    const LocalDate end = localDateForCivil(kAlmanacYear + 1, 1, 1);
    for (const YearPlace& p : almanacYearPlaces()) {
        for (LocalDate day = first; day < end; day = day.plusSeconds(86400.0)) {
            for (const DailySearch& s : kDailySearches) {
                AlmanacEvent e{p.name, dayText(day), s.limit, s.eventName};
                if (const auto found =
                        findAltitudeEvent(s.body, s.event, *p.clock, day, s.altitude)) {
                    e.when = found->date.seconds;
                    e.value = found->angleDeg;
                }
                events.push_back(e);
            }
        }
    }
    return events;
}

} // namespace qv::test
