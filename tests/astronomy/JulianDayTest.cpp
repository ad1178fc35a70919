#include "astronomy/JulianDay.h"
#include "calendar/CivilCalendar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <type_traits>

namespace qv {
namespace {

struct JulianDayCase {
    int year, month, day, hour, minute, second;
    double jd;
};

// Meeus, Astronomical Algorithms, examples 7.a to 7.c and the table that follows them, and the
// meeting of the two calendars in October 1582.
const JulianDayCase kCases[] = {
    {2000, 1, 1, 12, 0, 0, 2451545.0},  {1957, 10, 4, 19, 26, 24, 2436116.31},
    {333, 1, 27, 12, 0, 0, 1842713.0},  {1987, 1, 27, 0, 0, 0, 2446822.5},
    {1987, 6, 19, 12, 0, 0, 2446966.0}, {1988, 1, 27, 0, 0, 0, 2447187.5},
    {1988, 6, 19, 12, 0, 0, 2447332.0}, {1900, 1, 1, 0, 0, 0, 2415020.5},
    {1600, 1, 1, 0, 0, 0, 2305447.5},   {1600, 12, 31, 0, 0, 0, 2305812.5},
    {837, 4, 10, 7, 12, 0, 2026871.8},  {1582, 10, 4, 0, 0, 0, 2299159.5},
    {1582, 10, 15, 0, 0, 0, 2299160.5},
};

TEST(JulianDay, PublishedExamplesBothWays) {
    for (const JulianDayCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        const Instant t = instantForCivil(c.year, c.month, c.day, c.hour, c.minute, c.second);
        EXPECT_NEAR(julianDayForDate(t).days, c.jd, 1e-8);
        const CivilFields f = civilForInstant(dateForJulianDay(JulianDay{c.jd}));
        EXPECT_EQ(f.year, c.year);
        EXPECT_EQ(f.month, c.month);
        EXPECT_EQ(f.day, c.day);
        EXPECT_EQ(f.hour, c.hour);
        EXPECT_EQ(f.minute, c.minute);
        EXPECT_EQ(f.second, c.second);
    }
}

TEST(JulianDay, FractionOfASecondIsDropped) {
    const Instant noon = instantForCivil(2000, 1, 1, 12, 0, 0);
    EXPECT_EQ(julianDayForDate(noon.plusSeconds(0.9)), julianDayForDate(noon));
}

// Truncating the seconds of a day would lose one second on about half of these.
TEST(JulianDay, WholeSecondsSurviveTheRoundTrip) {
    std::mt19937_64 random(20261218);
    std::uniform_int_distribution<long long> seconds(
        static_cast<long long>(instantForCivil(1, 1, 1).seconds),
        static_cast<long long>(instantForCivil(3000, 12, 31, 23, 59, 59).seconds));
    int lost = 0;
    for (int i = 0; i < 20000; ++i) {
        const Instant t = Instant::fromSeconds(static_cast<double>(seconds(random)));
        if (dateForJulianDay(julianDayForDate(t)) != t) ++lost;
    }
    EXPECT_EQ(lost, 0);
    // The last second of a day and the first of the next.
    const Instant lastSecond = instantForCivil(2024, 2, 29, 23, 59, 59);
    EXPECT_EQ(dateForJulianDay(julianDayForDate(lastSecond)), lastSecond);
    EXPECT_EQ(dateForJulianDay(julianDayForDate(lastSecond.plusSeconds(1))),
              lastSecond.plusSeconds(1));
}

TEST(JulianDay, NotANumberStaysOne) {
    EXPECT_TRUE(std::isnan(julianDayForDate(Instant::fromSeconds(NAN)).days));
    EXPECT_TRUE(std::isnan(julianDayForDate(Instant::fromSeconds(INFINITY)).days));
    EXPECT_TRUE(std::isnan(dateForJulianDay(JulianDay{NAN}).seconds));
    EXPECT_TRUE(std::isnan(dateForJulianDay(JulianDay{-INFINITY}).seconds));
}

// A bare number is not taken for a Julian Day, nor a Julian Day for an instant's seconds.
static_assert(!std::is_convertible_v<double, JulianDay>);
static_assert(!std::is_convertible_v<JulianDay, double>);
static_assert(!std::is_convertible_v<JulianDay, Instant>);
static_assert(JulianDay{2451545.0}.plusDays(0.5).daysSince(kJ2000) == 0.5);

} // namespace
} // namespace qv
