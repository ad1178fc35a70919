#include "astronomy/AltitudeEvents.h"
#include "ReferenceTable.h"
#include "TestPlaces.h"
#include "astronomy/Horizon.h"
#include "calendar/CivilCalendar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace qv {
namespace {

using test::FixedOffsetPlace;

double secondOfDay(LocalDate t) {
    return t.secondsSince(startOfDay(t));
}
double hms(int h, int m, int s) {
    return h * 3600.0 + m * 60.0 + s;
}

struct KnownEvent {
    AltitudeEvent event;
    double localSecond;
    double value;
    double valueTolerance;
};

void expectEvents(const PlaceClock& place, LocalDate day, const KnownEvent (&events)[3]) {
    for (const KnownEvent& e : events) {
        SCOPED_TRACE(static_cast<int>(e.event));
        const auto found =
            findAltitudeEvent(CelestialBody::Sun, e.event, place, day, sunHorizonAltitude);
        ASSERT_TRUE(found);
        EXPECT_NEAR(secondOfDay(found->date), e.localSecond, 1.5);
        EXPECT_NEAR(found->angleDeg, e.value, e.valueTolerance);
    }
}

TEST(AltitudeEvents, SunAtTheEquatorOnNewYearsDay2000) {
    expectEvents(FixedOffsetPlace(0, 0), localDateForCivil(2000, 1, 1),
                 {{AltitudeEvent::Rise, hms(5, 59, 32), 113.05, 0.01},
                  {AltitudeEvent::Transit, hms(12, 3, 17), 66.97, 0.01},
                  {AltitudeEvent::Set, hms(18, 7, 1), 246.99, 0.01}});
}

TEST(AltitudeEvents, SunInLondonAtMidsummer2000) {
    const FixedOffsetPlace london(51.5, 0);
    const LocalDate day = localDateForCivil(2000, 6, 21);
    expectEvents(london, day,
                 {{AltitudeEvent::Rise, hms(3, 42, 35), 48.9, 0.05},
                  {AltitudeEvent::Transit, hms(12, 1, 48), 61.94, 0.01},
                  {AltitudeEvent::Set, hms(20, 21, 0), 311.1, 0.05}});
    for (AltitudeEvent e : {AltitudeEvent::Rise, AltitudeEvent::Set})
        EXPECT_FALSE(
            findAltitudeEvent(CelestialBody::Sun, e, london, day, astronomicalTwilightAltitude));
    EXPECT_NEAR(daylightDuration(london, day), 59905, 2);
}

TEST(AltitudeEvents, DaylightOfPolarDayAndNightAndOfADayThatSetsFirst) {
    const FixedOffsetPlace svalbard(78.2, 15.6, 1);
    const LocalDate june = localDateForCivil(2026, 6, 21);
    EXPECT_FALSE(findAltitudeEvent(CelestialBody::Sun, AltitudeEvent::Rise, svalbard, june,
                                   sunHorizonAltitude));
    EXPECT_EQ(daylightDuration(svalbard, june), 86400);
    EXPECT_EQ(daylightDuration(svalbard, localDateForCivil(2026, 12, 21)), 0);

    // Clocks twelve hours ahead of the sun: the local day begins at solar noon, so the sun sets
    // in the morning and rises in the evening.
    const FixedOffsetPlace farEast(0, 0, 12);
    const LocalDate day = localDateForCivil(2026, 3, 20);
    const auto rose = findAltitudeEvent(CelestialBody::Sun, AltitudeEvent::Rise, farEast, day,
                                        sunHorizonAltitude);
    const auto didSet =
        findAltitudeEvent(CelestialBody::Sun, AltitudeEvent::Set, farEast, day, sunHorizonAltitude);
    ASSERT_TRUE(rose && didSet);
    const LocalDate rise = rose->date, set = didSet->date;
    EXPECT_LT(set, rise);
    EXPECT_DOUBLE_EQ(daylightDuration(farEast, day), 86400 - rise.secondsSince(set));
    EXPECT_NEAR(daylightDuration(farEast, day), 12 * 3600 + 7 * 60, 120);
}

// Near the edge of the midnight sun a day may hold a rise without a set, a set without a rise,
// a set before a rise, or neither; in each case the daylight is the time the sun spends above
// the horizon, which sampling every minute measures independently.
TEST(AltitudeEvents, DaylightNearTheMidnightSunMatchesSampling) {
    // Spring with solar midnight just after local midnight, and late summer with it just before
    // (when lengthening nights come to straddle local midnight: a set with no rise that day).
    struct Sweep {
        double longitude;
        int month, firstDay;
    };
    const Sweep sweeps[] = {{0, 5, 1}, {3, 7, 10}};
    int branches[4] = {}; // both, rise only, set only, neither
    for (const Sweep& sweep : sweeps) {
        for (double latitude = 64; latitude <= 70; latitude += 0.5) {
            const FixedOffsetPlace place(latitude, sweep.longitude);
            for (int d = 0; d < 60; d += 2) {
                const LocalDate day = localDateForCivil(2026, sweep.month, sweep.firstDay + d);
                double up = 0;
                for (double t = 30; t < 86400; t += 60)
                    up +=
                        bodyAltitude(CelestialBody::Sun, place,
                                     place.gmtForLocalTime(day).plusSeconds(t)) > sunHorizonAltitude
                            ? 60
                            : 0;
                const bool rose = findAltitudeEvent(CelestialBody::Sun, AltitudeEvent::Rise, place,
                                                    day, sunHorizonAltitude)
                                      .has_value();
                const bool didSet = findAltitudeEvent(CelestialBody::Sun, AltitudeEvent::Set, place,
                                                      day, sunHorizonAltitude)
                                        .has_value();
                ++branches[rose && didSet ? 0 : rose ? 1 : didSet ? 2 : 3];
                EXPECT_NEAR(daylightDuration(place, day), up, 90) << latitude << " " << d;
            }
        }
    }
    for (int count : branches)
        EXPECT_GT(count, 0) << branches[0] << " " << branches[1] << " " << branches[2] << " "
                            << branches[3];
}

// Not-a-number places and days end the search with nothing found and a defined daylight.
TEST(AltitudeEvents, EndOnNotANumber) {
    const FixedOffsetPlace nowhere(NAN, NAN);
    const LocalDate day = localDateForCivil(2026, 6, 1);
    for (AltitudeEvent e : {AltitudeEvent::Rise, AltitudeEvent::Transit, AltitudeEvent::Set}) {
        EXPECT_FALSE(findAltitudeEvent(CelestialBody::Moon, e, nowhere, day, 0));
        EXPECT_FALSE(findAltitudeEvent(CelestialBody::Sun, e, FixedOffsetPlace(10, 10),
                                       LocalDate::fromSeconds(NAN), 0));
    }
    EXPECT_EQ(daylightDuration(nowhere, day), 0.0);
    EXPECT_EQ(daylightDuration(FixedOffsetPlace(10, 10), LocalDate::fromSeconds(NAN)), 0.0);
}

constexpr LocalDate kFirstDay = LocalDate::fromSeconds(7 * 86400.0); // 2001-01-08

// A zone whose next midnight lies ages away: the search still ends, over 24 hours.
TEST(AltitudeEvents, EndWhenTheZoneGivesAnAbsurdDay) {
    class RunawayMidnight : public FixedOffsetPlace {
      public:
        using FixedOffsetPlace::FixedOffsetPlace;
        Instant gmtForLocalMidnight(LocalDate local) const override {
            const Instant midnight = FixedOffsetPlace::gmtForLocalMidnight(local);
            return local >= kFirstDay.plusSeconds(86400) ? midnight.plusSeconds(1e12) : midnight;
        }
    };
    const RunawayMidnight runaway(0, 0);
    const auto found = findAltitudeEvent(CelestialBody::Sun, AltitudeEvent::Set, runaway, kFirstDay,
                                         sunHorizonAltitude);
    const auto expected = findAltitudeEvent(CelestialBody::Sun, AltitudeEvent::Set,
                                            FixedOffsetPlace(0, 0), kFirstDay, sunHorizonAltitude);
    ASSERT_TRUE(found && expected);
    EXPECT_EQ(found->date, expected->date);
    // An altitude never reached: without a bound this would search for thirty thousand years.
    EXPECT_FALSE(
        findAltitudeEvent(CelestialBody::Sun, AltitudeEvent::Rise, runaway, kFirstDay, 100.0));
}

CelestialBody bodyOf(const std::string& limit) {
    return limit == "moon" ? CelestialBody::Moon : CelestialBody::Sun;
}

double altitudeLimit(const std::string& limit) {
    if (limit == "sun") return sunHorizonAltitude;
    if (limit == "moon") return moonHorizonAltitude;
    if (limit == "civil") return civilTwilightAltitude;
    if (limit == "nautical") return nauticalTwilightAltitude;
    return astronomicalTwilightAltitude;
}

AltitudeEvent eventOf(const std::string& name) {
    if (name == "rise") return AltitudeEvent::Rise;
    if (name == "set") return AltitudeEvent::Set;
    return AltitudeEvent::Transit;
}

// Against a modern ephemeris (tools/astronomy/make_reference_tables.py) for places from the
// equator to 78 degrees through 2026. The simplified theories are good to about 0.01 degree and
// the Julian Day is taken as Universal Time, so a crossing may be off by 0.02 degree of altitude:
// the tolerance in time is 20 s plus what that altitude is worth at the body's rate of climb
// (rises and sets in fact agree within 10 s). A transit is taken from a parabola through three
// altitudes 15 minutes apart, which fits a peak close to the zenith poorly (off by up to 80 s
// there): 120 s.
TEST(AltitudeEvents, AgreeWithAModernEphemerisThroughAYear) {
    const auto rows = test::readReferenceTable("altitude_events.tsv");
    ASSERT_GT(rows.size(), 5000u);
    int checked = 0;
    for (const test::Row& r : rows) {
        SCOPED_TRACE(r[0] + " " + r[4] + " " + r[5] + " " + r[6]);
        const FixedOffsetPlace place(std::stod(r[1]), std::stod(r[2]), std::stod(r[3]));
        const int year = std::stoi(r[4].substr(0, 4)), month = std::stoi(r[4].substr(5, 2)),
                  dayOfMonth = std::stoi(r[4].substr(8, 2));
        const LocalDate day = localDateForCivil(year, month, dayOfMonth);
        const CelestialBody body = bodyOf(r[5]);
        const AltitudeEvent event = eventOf(r[6]);
        const auto found = findAltitudeEvent(body, event, place, day, altitudeLimit(r[5]));
        if (r[7] == "none") {
            EXPECT_FALSE(found);
            continue;
        }
        ASSERT_TRUE(found);
        const Instant expected = instantFromUnix(std::stod(r[7]));
        const Instant gmt = place.gmtForLocalTime(found->date);
        double tolerance = 120;
        if (event != AltitudeEvent::Transit) {
            const double rate = std::fabs(bodyAltitude(body, place, gmt.plusSeconds(60)) -
                                          bodyAltitude(body, place, gmt.plusSeconds(-60))) /
                                120.0;
            tolerance = 20 + 0.02 / rate;
        }
        EXPECT_NEAR(gmt.seconds, expected.seconds, tolerance);
        ++checked;
    }
    EXPECT_GT(checked, 4000);
}

// Slow crossings at 78 degrees north through 2026, where the body barely clears its limit (the
// sun by 0.024 degree at the sunset of 15 February): the same 0.02 degree of altitude as above, at
// the reference's rate of climb, which a crossing put on the wrong side of the peak does not meet.
TEST(AltitudeEvents, AgreeWithAModernEphemerisWhereTheyGraze) {
    const auto rows = test::readReferenceTable("grazing_events.tsv");
    ASSERT_GT(rows.size(), 100u);
    for (const test::Row& r : rows) {
        SCOPED_TRACE(r[0] + " " + r[4] + " " + r[5] + " " + r[6]);
        const FixedOffsetPlace place(std::stod(r[1]), std::stod(r[2]), std::stod(r[3]));
        const LocalDate day =
            localDateForCivil(std::stoi(r[4].substr(0, 4)), std::stoi(r[4].substr(5, 2)),
                              std::stoi(r[4].substr(8, 2)));
        const auto found =
            findAltitudeEvent(bodyOf(r[5]), eventOf(r[6]), place, day, altitudeLimit(r[5]));
        ASSERT_TRUE(found);
        const double degreesPerSecond = std::stod(r[8]) / 60.0;
        EXPECT_NEAR(place.gmtForLocalTime(found->date).seconds,
                    instantFromUnix(std::stod(r[7])).seconds, 20 + 0.02 / degreesPerSecond);
    }
}

// The first event of each kind in [start, end), found by sampling every minute.
struct Sampled {
    std::optional<Instant> rise, set, transit;
    bool nearEdge = false; // an event so close to either end that a minute decides the day
};

Sampled sampleDay(CelestialBody body, const PlaceClock& place, Instant start, Instant end,
                  double h0) {
    Sampled s;
    constexpr double step = 60;
    double previous = bodyAltitude(body, place, start.plusSeconds(-step));
    double current = bodyAltitude(body, place, start);
    for (Instant t = start; t < end; t = t.plusSeconds(step)) {
        const double next = bodyAltitude(body, place, t.plusSeconds(step));
        const bool edge = t.secondsSince(start) < 180 || end.secondsSince(t) < 180;
        if (!s.rise && current < h0 && h0 <= next) {
            s.rise = t.plusSeconds(step * (h0 - current) / (next - current));
            s.nearEdge |= edge;
        }
        if (!s.set && current > h0 && h0 >= next) {
            s.set = t.plusSeconds(step * (current - h0) / (current - next));
            s.nearEdge |= edge;
        }
        if (!s.transit && current > previous && current >= next) {
            s.transit = t;
            s.nearEdge |= edge;
        }
        previous = current;
        current = next;
    }
    return s;
}

// On the days that change to and from daylight saving time the search covers the local day of
// 23 or 25 hours exactly: nothing from the next day, nothing missing from the last hour.
TEST(AltitudeEvents, CoverExactlyTheShortAndTheLongDay) {
    struct DaylightSavingDay {
        LocalDate day;
        Instant start, end;
    };
    const DaylightSavingDay days[] = {
        {localDateForCivil(2026, 3, 8), instantForCivil(2026, 3, 8, 5),
         instantForCivil(2026, 3, 9, 4)},
        {localDateForCivil(2026, 11, 1), instantForCivil(2026, 11, 1, 4),
         instantForCivil(2026, 11, 2, 5)},
    };
    int inTheLongHour = 0;
    for (const DaylightSavingDay& d : days) {
        for (double longitude = -180; longitude < 180; longitude += 15) {
            for (CelestialBody body : {CelestialBody::Sun, CelestialBody::Moon}) {
                SCOPED_TRACE(testing::Message() << civilForLocalDate(d.day).month << " "
                                                << longitude << " " << static_cast<int>(body));
                const test::UsEasternPlace place(35, longitude);
                const double h0 =
                    body == CelestialBody::Sun ? sunHorizonAltitude : moonHorizonAltitude;
                const Sampled expected = sampleDay(body, place, d.start, d.end, h0);
                if (expected.nearEdge) continue;
                const std::pair<AltitudeEvent, std::optional<Instant>> kinds[] = {
                    {AltitudeEvent::Rise, expected.rise},
                    {AltitudeEvent::Set, expected.set},
                    {AltitudeEvent::Transit, expected.transit}};
                for (const auto& [event, when] : kinds) {
                    const auto found = findAltitudeEvent(body, event, place, d.day, h0);
                    ASSERT_EQ(found.has_value(), when.has_value()) << static_cast<int>(event);
                    if (!found) continue;
                    EXPECT_NEAR(found->date.seconds, place.localTimeForGMT(*when).seconds, 90);
                    EXPECT_EQ(startOfDay(found->date), d.day);
                    if (*when >= d.start.plusSeconds(86400)) ++inTheLongHour;
                }
            }
        }
    }
    EXPECT_GT(inTheLongHour, 0);
}

} // namespace
} // namespace qv
