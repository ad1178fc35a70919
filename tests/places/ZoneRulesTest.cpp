/*
 * Checks how zone texts become dates and numbers. Daylight rules are parsed, then evaluated for a
 * year to a local date that is compared field by field; offsets and deltas are read straight to
 * seconds. A bad rule text already shows as invalid after parsing, and a zone compiled from one
 * has no season.
 */
#include "places/ZoneRules.h"
#include "calendar/CivilCalendar.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {
CivilFields fieldsOf(const QString& rule, int year) {
    return civilForLocalDate(evaluateDaylightRule(parseDaylightRule(rule), year));
}
} // namespace

TEST(DaylightRule, EvaluatesTheRuleLanguage) {
    // Expected dates are local. For REL 1ST SUN APR 00:00 PD in 2024 the first Sunday is 7 April
    // and PD takes a day off, giving 6 April.
    struct Case {
        const char* rule;
        int year, month, day, hour, minute;
    } const cases[] = {
        {"REL LST SUN MAR 01:00", 2023, 3, 26, 1, 0}, // fifth Sunday overflows, a week back
        {"REL LST SUN MAR 01:00", 2024, 3, 31, 1, 0},
        {"REL LST SUN MAR 01:00", 2025, 3, 30, 1, 0},
        {"ABS 31 APR 02:00", 2024, 4, 24, 2, 0}, // 1 May, then a week earlier
        {"REL 1ST SUN APR 00:00 PD", 2024, 4, 6, 0, 0},
        {"ABS 01 MAR 00:00 PD", 2024, 2, 29, 0, 0}, // PD after the month check
        {"ABS 01 MAR 00:00 PD", 2023, 2, 28, 0, 0},
        {"REL 2ND SUN MAR 02:00", 2024, 3, 10, 2, 0},
        {"REL 1ST SUN NOV 02:00", 2024, 11, 3, 2, 0},
        {"REL LST SUN JUN 02:00", 2024, 6, 30, 2, 0},   // five Sundays: the fifth
        {"REL LST SAT FEB 02:00", 2024, 2, 24, 2, 0},   // four Saturdays: the fourth
        {"ABS 5 OCT 2:00", 2024, 10, 5, 2, 0},          // one-digit day and hour after blanks
        {"ABSREL 15 MAY 03:30", 2024, 5, 15, 3, 30},    // ABS wins over REL
        {"REL 1ST SATSUN MAY 01:00", 2024, 5, 5, 1, 0}, // SUN is listed before SAT
    };
    for (const Case& c : cases) {
        const CivilFields f = fieldsOf(c.rule, c.year);
        EXPECT_EQ(f.year, c.year) << c.rule;
        EXPECT_EQ(f.month, c.month) << c.rule << " " << c.year;
        EXPECT_EQ(f.day, c.day) << c.rule << " " << c.year;
        EXPECT_EQ(f.hour, c.hour) << c.rule;
        EXPECT_EQ(f.minute, c.minute) << c.rule;
    }
}

TEST(DaylightRule, MalformedTextsAreInvalidAndSafe) {
    for (const char* text : {"", ":", "1", "REL", "ABS", "REL 2ND SUN 02:00", "REL MAR 02:00",
                             "REL 2ND SUN MAR", "XYZ 02:00 MAR", "0:", ":0", "ABS 31 APR 0"}) {
        const DaylightRule r = parseDaylightRule(QString::fromLatin1(text));
        EXPECT_FALSE(r.valid) << text;
    }
    // One bad rule is enough: the first text lacks its month, so 1 July 2024 has no season
    // although the second text is complete.
    const auto z =
        compileZoneRules("-05:00", "+1:00", "REL 2ND SUN 02:00", "REL 1ST SUN NOV 02:00", {});
    EXPECT_FALSE(z.seasonFor(localDateForCivil(2024, 7, 1)).has_value());
}

TEST(ZoneTexts, OffsetsAndDeltas) {
    // Without a plus sign an offset counts as negative, so 05:00 gives -18000. A single minute
    // digit is taken as units: -09:3 is -(9 * 3600 + 3 * 60) = -32580.
    struct Case {
        const char* offset;
        double seconds;
    } const offsets[] = {{"+05:30", 19800}, {"+5:30", 19800}, {"-03:00", -10800},
                         {"05:00", -18000}, {"+00:00", 0},    {"", 0},
                         {"+", 0},          {"+12", 43200},   {"-09:3", -32580}};
    for (const auto& c : offsets)
        EXPECT_EQ(offsetSeconds(QString(c.offset)), c.seconds) << c.offset;
    EXPECT_EQ(deltaSeconds(u"+1:00"), 3600);
    EXPECT_EQ(deltaSeconds(u"+0:30"), 1800);
    EXPECT_EQ(deltaSeconds(u"-1:00"), 3600); // the sign of a delta is not read
    // A colon alone still yields the value 0, while empty text and a word yield no value at all.
    EXPECT_EQ(deltaSeconds(u":"), 0);
    EXPECT_FALSE(deltaSeconds(u"").has_value());
    EXPECT_FALSE(deltaSeconds(u"none").has_value());
}
