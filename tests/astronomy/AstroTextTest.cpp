/*
 * Compares whole strings, so a missing padding zero or a wrong carry fails as surely as a wrong
 * number. Tables cover truncation, carries and non-finite input, and loops check whole minutes
 * against text built with integer arithmetic. The locale test changes process-wide state and must
 * put it back.
 */
#include "astronomy/AstroText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

namespace qv {
namespace {

struct TextCase {
    double value;
    const char* text;
};

TEST(AstroText, HoursMinutesTruncatesAndIsExactOnWholeMinutes) {
    // Seconds are dropped, not rounded: 3690 s is 1 h 1 min 30 s and stays "1:01".
    const TextCase cases[] = {{3690, "1:01"}, {45030, "12:30"},  {3660, "1:01"},   {60, "0:01"},
                              {59.9, "0:00"}, {0, "0:00"},       {86340, "23:59"}, {7260, "2:01"},
                              {NAN, "0:00"},  {INFINITY, "0:00"}};
    for (const TextCase& c : cases)
        EXPECT_EQ(hoursMinutesStringForSeconds(c.value), c.text) << c.value;
    // Every whole minute of a day.
    for (int minute = 0; minute < 24 * 60; ++minute) {
        char expected[16];
        std::snprintf(expected, sizeof expected, "%d:%02d", minute / 60, minute % 60);
        ASSERT_EQ(hoursMinutesStringForSeconds(minute * 60.0), expected);
    }
}

TEST(AstroText, DaysHoursMinutesIsExactOnWholeMinutes) {
    // 100000 s is one day plus 13600 s, or 3 h 46 min 40 s.
    const TextCase cases[] = {{1339200, "15:12:00"}, {100000, "1:03:46"}, {3660, "0:01:01"},
                              {90060, "1:01:01"},    {86400, "1:00:00"},  {NAN, "0:00:00"}};
    for (const TextCase& c : cases)
        EXPECT_EQ(daysHoursMinutesStringForSeconds(c.value), c.text) << c.value;
    // 7 shares no factor with 1440, so the samples still reach every minute of the day.
    for (int minute = 0; minute < 30 * 24 * 60; minute += 7) {
        char expected[24];
        std::snprintf(expected, sizeof expected, "%d:%02d:%02d", minute / 1440, minute / 60 % 24,
                      minute % 60);
        ASSERT_EQ(daysHoursMinutesStringForSeconds(minute * 60.0), expected);
    }
}

TEST(AstroText, HoursForDegrees) {
    // An hour is 15 degrees, so the 0.25 in 15.25 is one minute. A carry at the top gives 24:00,
    // not 0:00.
    const TextCase cases[] = {{197.69222972, "13:10:46.14"},
                              {0, "0:00:00.00"},
                              {15.25, "1:01:00.00"},
                              {359.99999999, "24:00:00.00"}, // 59.999... s carries
                              {14.999999999, "1:00:00.00"},  // likewise into the hour
                              {NAN, "0:00:00.00"}};
    for (const TextCase& c : cases)
        EXPECT_EQ(hoursStringForDegrees(c.value), c.text) << c.value;
}

// The text is the same whatever decimal point the process's C locale would give printf.
TEST(AstroText, HoursForDegreesKeepsItsPointUnderACommaLocale) {
    // Copied because a later setlocale call may overwrite the returned string.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    // A failed call leaves the locale unchanged, so skipping needs no restore.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale";
    const std::string text = hoursStringForDegrees(197.69222972);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(text, "13:10:46.14");
}

} // namespace
} // namespace qv
