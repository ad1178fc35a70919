/*
 * Checks the conversion between GMT and local time, the choice and reading of daylight rules, and
 * the text and ordering of zone offsets. The fixture writes a set of made-up zones, with one place
 * for each, into resource files and opens a gazetteer over them, so that the tests go through the
 * same reading of files as a real start. The tables of cases then sit on the minutes around a
 * change of the clock, where an error of an hour or a wrong boundary shows. The tests of offset
 * text need no gazetteer and stand outside the fixture.
 */
#include "PlacesFixture.h"

#include "calendar/CivilCalendar.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// GMT instants and wall-clock times are built from the same civil fields but have types of their
// own, so a table row can't mix up its two sides unnoticed.
Instant at(int y, int mo, int d, int h = 0, int mi = 0) {
    return instantForCivil(y, mo, d, h, mi);
}
LocalDate localAt(int y, int mo, int d, int h = 0, int mi = 0) {
    return localDateForCivil(y, mo, d, h, mi);
}

class Conversion : public ::testing::Test {
  protected:
    // The zones and places must be complete before writeResources(), and the files written before
    // open(), since the gazetteer is made from them.
    void SetUp() override {
        f.zones.append(
            f.zone("T/North", "-05:00", "+1:00", "REL 2ND SUN MAR 02:00", "REL 1ST SUN NOV 02:00"));
        // A southern zone has its daylight time across the new year: the start rule, in October,
        // falls later in the year than the end rule, in April.
        f.zones.append(
            f.zone("T/South", "+10:00", "+1:00", "REL 1ST SUN OCT 02:00", "REL 1ST SUN APR 03:00"));
        f.zones.append(f.zone("T/Fixed", "+5:30"));
        f.zones.append(
            f.zone("T/Half", "-03:00", "+0:30", "REL 2ND SUN MAR 02:00", "REL 1ST SUN NOV 02:00"));
        // The start at 02:00 standard and the end at 03:00 daylight are both 01:00 GMT, so this
        // zone's daylight period is empty.
        f.zones.append(f.zone("T/Same", "+01:00", "+1:00", "ABS 01 MAR 02:00", "ABS 01 MAR 03:00"));
        // TBL in place of a rule sends the search to the zone's table, by year. The two rows lie
        // in different months, so a date shows which row was used.
        f.zones.append(f.zone("T/Table", "+01:00", "+1:00", "TBL", "TBL"));
        f.zoneTable["T/Table"] = QVariantMap{
            {"2024",
             QVariantMap{{"StartRule", "ABS 10 APR 02:00"}, {"EndRule", "ABS 10 MAY 03:00"}}},
            {"DefaultYear",
             QVariantMap{{"StartRule", "ABS 01 JUN 02:00"}, {"EndRule", "ABS 01 JUL 03:00"}}}};
        // The start rule has no known form and the end rule lacks its time of day.
        f.zones.append(f.zone("T/Broken", "-05:00", "+1:00", "garbage", "REL 1ST SUN NOV"));
        // One string serves as the place's id, city and zone, so a zone's name also finds its
        // place. T/Nowhere gets a place but no zone.
        for (const char* id : {"T/North", "T/South", "T/Fixed", "T/Half", "T/Same", "T/Table",
                               "T/Broken", "T/Nowhere"})
            f.corePlaces.append(f.place(id, id, id));
        f.writeResources();
        g = &f.open();
    }
    const GeoLocation& place(const char* key) { return *g->locationForKey(key); }
    LocalDate local(const char* key, Instant gmt) { return g->localTimeForGMT(gmt, place(key)); }

    PlacesFixture f;
    Gazetteer* g = nullptr;
};

} // namespace

// A start rule is read in standard time and an end rule in daylight time. For T/North in 2024 the
// start at 02:00 is 02:00 + 5 h = 07:00 GMT, and the end at 02:00 is 02:00 + 4 h = 06:00 GMT; the
// rows a minute before each still have the old offset.
TEST_F(Conversion, WorkedExamplesGmtToLocal) {
    struct Case {
        const char* zone;
        Instant gmt;
        LocalDate local;
        const char* abbr;
    } const cases[] = {
        {"T/North", at(2024, 7, 1, 12), localAt(2024, 7, 1, 8), "DST"},
        {"T/North", at(2024, 1, 15, 12), localAt(2024, 1, 15, 7), "STD"},
        {"T/North", at(2024, 3, 10, 7), localAt(2024, 3, 10, 3), "DST"},
        {"T/North", at(2024, 3, 10, 6, 59), localAt(2024, 3, 10, 1, 59), "STD"},
        {"T/North", at(2024, 11, 3, 5, 59), localAt(2024, 11, 3, 1, 59), "DST"},
        {"T/North", at(2024, 11, 3, 6, 0), localAt(2024, 11, 3, 1, 0), "STD"},
        {"T/South", at(2024, 1, 15, 0), localAt(2024, 1, 15, 11), "DST"},
        {"T/South", at(2024, 4, 6, 15, 59), localAt(2024, 4, 7, 2, 59), "DST"},
        {"T/South", at(2024, 4, 6, 16, 0), localAt(2024, 4, 7, 2, 0), "STD"},
        {"T/South", at(2024, 10, 5, 15, 59), localAt(2024, 10, 6, 1, 59), "STD"},
        {"T/South", at(2024, 10, 5, 16, 0), localAt(2024, 10, 6, 3, 0), "DST"},
        {"T/South", at(2024, 7, 1, 0), localAt(2024, 7, 1, 10), "STD"},
        {"T/Fixed", at(2024, 7, 1, 0), localAt(2024, 7, 1, 5, 30), "STD"},
        {"T/Half", at(2024, 7, 1, 0), localAt(2024, 6, 30, 21, 30), "DST"},
        {"T/Same", at(2024, 3, 1, 1, 30), localAt(2024, 3, 1, 2, 30), "STD"},
        {"T/Table", at(2024, 4, 20), localAt(2024, 4, 20, 2), "DST"}, // the 2024 row
        {"T/Table", at(2024, 6, 15), localAt(2024, 6, 15, 1), "STD"},
        {"T/Table", at(2023, 6, 15), localAt(2023, 6, 15, 2), "DST"}, // the DefaultYear row
        {"T/Table", at(2023, 4, 20), localAt(2023, 4, 20, 1), "STD"},
        {"T/Broken", at(2024, 7, 1, 12), localAt(2024, 7, 1, 7), "STD"}, // unreadable rules: no DST
        {"T/Nowhere", at(2024, 7, 1, 12), localAt(2024, 7, 1, 12), "GMT"}, // no such zone: GMT
    };
    for (const Case& c : cases) {
        EXPECT_EQ(local(c.zone, c.gmt), c.local) << c.zone << " " << c.gmt;
        EXPECT_EQ(g->localZoneStringForGMT(c.gmt, place(c.zone)), c.abbr) << c.zone << " " << c.gmt;
    }
}

// Local times that are skipped or come twice still need one answer. On 3 November 01:30 comes
// twice and is taken as standard, 01:30 + 5 h = 06:30 GMT. On 10 March 02:30 is skipped and is
// taken as daylight, 02:30 + 4 h = 06:30 GMT.
TEST_F(Conversion, WorkedExamplesLocalToGmt) {
    struct Case {
        const char* zone;
        LocalDate local;
        Instant gmt;
    } const cases[] = {
        {"T/North", localAt(2024, 3, 10, 2, 0), at(2024, 3, 10, 7, 0)}, // the start counts standard
        {"T/North", localAt(2024, 3, 10, 2, 30), at(2024, 3, 10, 6, 30)},
        {"T/North", localAt(2024, 11, 3, 0, 59), at(2024, 11, 3, 4, 59)},
        {"T/North", localAt(2024, 11, 3, 1, 0), at(2024, 11, 3, 6, 0)},
        {"T/North", localAt(2024, 11, 3, 1, 30), at(2024, 11, 3, 6, 30)},
        {"T/Fixed", localAt(2024, 7, 1, 5, 30), at(2024, 7, 1, 0, 0)},
        {"T/Nowhere", localAt(2024, 7, 1, 5, 30), at(2024, 7, 1, 5, 30)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(g->gmtForLocalTime(c.local, place(c.zone)), c.gmt)
            << c.zone << " " << c.local.seconds;
}

// The time of day given is ignored: midnight is that of the same local date, with the offset in
// force then. A day on which the clock changes is an hour shorter or longer, so adding 24 hours
// would miss the next midnight.
TEST_F(Conversion, LocalMidnightAndDayLength) {
    const GeoLocation& north = place("T/North");
    EXPECT_EQ(g->gmtForLocalMidnight(localAt(2024, 7, 1, 15), north), at(2024, 7, 1, 4));
    EXPECT_EQ(g->gmtForLocalMidnight(localAt(2024, 1, 15, 23, 59), north), at(2024, 1, 15, 5));
    EXPECT_EQ(g->secondsInDate(localAt(2024, 3, 10), north), 23 * 3600);
    EXPECT_EQ(g->secondsInDate(localAt(2024, 11, 3), north), 25 * 3600);
    EXPECT_EQ(g->secondsInDate(localAt(2024, 7, 1), north), 24 * 3600);
    EXPECT_EQ(g->secondsInDate(localAt(2024, 10, 6), place("T/South")), 23 * 3600);
    EXPECT_EQ(g->secondsInDate(localAt(2024, 4, 7), place("T/South")), 25 * 3600);
}

TEST_F(Conversion, RuleTextsChosenFromTheTable) {
    const auto zone = g->zoneForKey("T/Table");
    ASSERT_TRUE(zone);
    EXPECT_EQ(g->daylightRuleForZone(*zone, "StartRule", localAt(2024, 1, 1)), "ABS 10 APR 02:00");
    // 1999 has no row of its own and falls back to DefaultYear.
    EXPECT_EQ(g->daylightRuleForZone(*zone, "EndRule", localAt(1999, 1, 1)), "ABS 01 JUL 03:00");
    // A zone with its rule written out returns it as it is, so even an empty date will do.
    EXPECT_EQ(g->daylightRuleForZone(*g->zoneForKey("T/North"), "EndRule", LocalDate{}),
              "REL 1ST SUN NOV 02:00");
    // Only the year of the given date counts: the second Sunday of March is the 12th in 2023 and
    // the 9th in 2025.
    EXPECT_EQ(g->parseDaylightRule("REL 2ND SUN MAR 02:00", localAt(2023, 6, 1)),
              localAt(2023, 3, 12, 2));
    EXPECT_EQ(g->parseDaylightRule("REL 2ND SUN MAR 02:00", localAt(2025, 6, 1)),
              localAt(2025, 3, 9, 2));
}

// The second offset is a signed sum: -00:30 and +1:00 make +0:30, crossing zero. The first keeps
// its text as written, while the sum has no leading zero in its hour.
TEST(ZoneText, OffsetStringsAndOrdering) {
    struct Case {
        const char* offset;
        const char* delta;
        const char* text;
    } const cases[] = {{"+01:00", "+1:00", "+01:00 / +2:00"},
                       {"-03:30", "+1:00", "-03:30 / -2:30"},
                       {"+10:30", "+0:30", "+10:30 / +11:00"},
                       {"-03:00", "+0:30", "-03:00 / -2:30"},
                       {"+05:30", "", "+05:30"},
                       {"-00:30", "+1:00", "-00:30 / +0:30"}};
    for (const Case& c : cases) {
        const QVariantMap item{{"Offset", c.offset}, {"Delta", c.delta}};
        EXPECT_EQ(Gazetteer::stringForOffset(GeoZone(&item)), c.text);
    }
    // Plain text order would fail here: it puts '+' before '-' and -03:00 before -03:30.
    const QStringList ordered{"-03:30", "-03:00", "+00:00", "+05:45"};
    for (int i = 0; i + 1 < ordered.size(); ++i) {
        EXPECT_EQ(compareTimeZoneOffsetString(ordered[i], ordered[i + 1]), -1);
        EXPECT_EQ(compareTimeZoneOffsetString(ordered[i + 1], ordered[i]), 1);
    }
    EXPECT_EQ(compareTimeZoneOffsetString("+5:30", "+05:30"), 0);
    EXPECT_EQ(compareDaylightDeltaString("+0:30", "+1:00"), -1);
    // Runs of digits compare as numbers and case is ignored; by characters, 9 would come after 10.
    EXPECT_EQ(compareNumericString("Zone 9", "zone 10"), -1);
    EXPECT_EQ(compareNumericString("ABC", "abc"), 0);
}
