#include "places/LocationClock.h"
#include "astronomy/AltitudeEvents.h"
#include "astronomy/Horizon.h"
#include "calendar/CivilCalendar.h"
#include "platform/UserDefaults.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

using namespace qv;

// The astronomy routines reach a shipped place's coordinates and conversions through the
// gazetteer. Expected times from python3-ephem (the sun's centre at -0:50, pressure 0).
TEST(LocationClock, SunriseAndSunsetOfAShippedPlace) {
    TempHome home;
    UserDefaults defaults(UserDefaults::standardPath());
    Gazetteer g(
        {home.dataHome() + "/Quorvane", QStringLiteral(QUORVANE_SOURCE_RESOURCES), &defaults});
    const LocationClock newYork(g.locationForKey("6104"));
    ASSERT_EQ(newYork.location()->name(), "New York City");
    struct Case {
        int month, day;
        Instant rise, set; // GMT
    } const cases[] = {
        {6, 21, instantForCivil(2026, 6, 21, 9, 25, 1), instantForCivil(2026, 6, 22, 0, 30, 45)},
        // The day the clocks go forward: a 23-hour local day.
        {3, 8, instantForCivil(2026, 3, 8, 11, 18, 53), instantForCivil(2026, 3, 8, 22, 55, 10)},
    };
    for (const Case& c : cases) {
        const LocalDate day = localDateForCivil(2026, c.month, c.day);
        const auto rise = findAltitudeEvent(CelestialBody::Sun, AltitudeEvent::Rise, newYork, day,
                                            sunHorizonAltitude);
        const auto set = findAltitudeEvent(CelestialBody::Sun, AltitudeEvent::Set, newYork, day,
                                           sunHorizonAltitude);
        ASSERT_TRUE(rise && set);
        EXPECT_NEAR(newYork.gmtForLocalTime(rise->date).seconds, c.rise.seconds, 60)
            << c.month << "-" << c.day;
        EXPECT_NEAR(newYork.gmtForLocalTime(set->date).seconds, c.set.seconds, 60)
            << c.month << "-" << c.day;
    }
}
