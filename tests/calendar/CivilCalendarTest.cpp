#include "calendar/CivilCalendar.h"

#include <gtest/gtest.h>

#include <limits>
#include <type_traits>

using namespace qv;

TEST(CivilCalendar, KnownDaysRoundTrip) {
    struct Case {
        int y, m, d;
        std::int64_t jdn;
        int weekday;
    } const cases[] = {
        {2000, 1, 1, 2451545, 7},                             // Saturday
        {2001, 1, 1, 2451911, 2},                             // Monday
        {1957, 10, 4, 2436116, 6},                            // Friday
        {1582, 10, 4, 2299160, 5},                            // Thursday, last Julian day
        {1582, 10, 15, 2299161, 6},                           // Friday, first Gregorian day
        {1900, 2, 28, 2415079, 4},  {1900, 3, 1, 2415080, 5}, // 1900 is no Gregorian leap year
        {1500, 2, 29, 2268992, 0},                            // but 1500 is a Julian one
        {2024, 2, 29, 2460370, 5},  {1, 1, 1, 1721424, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dayNumberForCivil(c.y, c.m, c.d), c.jdn) << c.y << "-" << c.m << "-" << c.d;
        int y, m, d;
        civilForDayNumber(c.jdn, y, m, d);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(m, c.m);
        EXPECT_EQ(d, c.d);
        if (c.weekday) {
            EXPECT_EQ(weekdayForDayNumber(c.jdn), c.weekday) << c.y;
        }
    }
}

TEST(CivilCalendar, LenientCompositionCarries) {
    // Day 31 of a 30-day month is the first of the next; month 13 is January of the next year;
    // month 0 is December of the year before.
    EXPECT_EQ(instantForCivil(2024, 4, 31), instantForCivil(2024, 5, 1));
    EXPECT_EQ(instantForCivil(2024, 13, 1), instantForCivil(2025, 1, 1));
    EXPECT_EQ(instantForCivil(2024, 0, 1), instantForCivil(2023, 12, 1));
    EXPECT_EQ(instantForCivil(2024, 3, 0), instantForCivil(2024, 2, 29));
    EXPECT_EQ(instantForCivil(2024, 1, 1, 25, 0), instantForCivil(2024, 1, 2, 1, 0));
    EXPECT_EQ(instantForCivil(2024, 1, 1, 0, 90), instantForCivil(2024, 1, 1, 1, 30));
}

TEST(CivilCalendar, InstantFieldsRoundTrip) {
    EXPECT_EQ(instantForCivil(2001, 1, 1).seconds, 0.0);
    EXPECT_EQ(unixFromInstant(instantForCivil(1970, 1, 1)), 0.0);
    const Instant t = instantForCivil(2024, 7, 1, 12, 34, 56.5);
    const CivilFields f = civilForInstant(t);
    EXPECT_EQ(f.year, 2024);
    EXPECT_EQ(f.month, 7);
    EXPECT_EQ(f.day, 1);
    EXPECT_EQ(f.hour, 12);
    EXPECT_EQ(f.minute, 34);
    EXPECT_DOUBLE_EQ(f.second, 56.5);
    EXPECT_EQ(weekdayForLocalDate(gmtWallClock(t)), 2); // Monday
    const CivilFields before = civilForInstant(instantForCivil(1000, 3, 1).plusSeconds(-1));
    EXPECT_EQ(before.year, 1000);
    EXPECT_EQ(before.month, 2);
    EXPECT_EQ(before.day, 29); // Julian leap year
    EXPECT_EQ(before.hour, 23);
}

TEST(CivilCalendar, NonFiniteInstantsAreSafe) {
    const CivilFields f =
        civilForInstant(Instant::fromSeconds(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(f.year, 2001);
    EXPECT_GE(weekdayForLocalDate(LocalDate::fromSeconds(std::numeric_limits<double>::infinity())),
              1);
}

// A GMT instant and a wall-clock date never stand in for each other unnoticed.
static_assert(!std::is_convertible_v<Instant, LocalDate>);
static_assert(!std::is_convertible_v<LocalDate, Instant>);
// Nor does a bare number of seconds, either way.
static_assert(!std::is_convertible_v<double, Instant> && !std::is_convertible_v<Instant, double>);
static_assert(!std::is_convertible_v<double, LocalDate> &&
              !std::is_convertible_v<LocalDate, double>);

TEST(LocalDate, ComparesAsItsSecondsDoNotANumberIncluded) {
    const LocalDate a = LocalDate::fromSeconds(1), b = a.plusSeconds(1);
    const LocalDate nan = LocalDate::fromSeconds(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(a < b && a <= b && b > a && b >= a && a != b && a == a);
    EXPECT_FALSE(nan < a || nan <= a || nan > a || nan >= a || nan == nan);
    EXPECT_EQ(b.secondsSince(a), 1.0);
}
