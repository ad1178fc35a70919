/*
 * Feeds report time strings to parsePercentDate under the XML and the METAR pattern and checks the
 * instant built from the parsed fields. The expected seconds come from Qt's calendar through
 * gmtSeconds, so the two counts are made independently. A text that must be refused is a case
 * without an expected value, which lets one comparison cover both outcomes.
 */
#include "weather/PercentDate.h"

#include "ReportFixtures.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

struct Case {
    const char* pattern;
    const char* text;
    // Seconds since 2001-01-01 GMT, or nothing where the text must be refused. For 18 Dec 2026
    // 04:51 that is 9482 days and 17460 seconds, 819262260.
    std::optional<double> expected;
};

TEST(PercentDate, ReadsBothReportPatternsInGmt) {
    const char* rfc = kXmlObservationTimePattern;
    const char* metar = kMetarObservationTimePattern;
    const Case cases[] = {
        // The zone after the seconds is ignored: the fields are the station's wall clock.
        {rfc, "Fri, 18 Dec 2026 04:51:00 -0500", gmtSeconds(2026, 12, 18, 4, 51)},
        {rfc, "Fri, 18 Dec 2026 04:51:00", gmtSeconds(2026, 12, 18, 4, 51)},
        {rfc, "Mon, 1 Feb 2027 23:59:59 GMT", gmtSeconds(2027, 2, 1, 23, 59, 59)},
        {rfc, "thu, 29 FEB 2024 12:00:00", gmtSeconds(2024, 2, 29, 12, 0)},
        {rfc, "Sun, 18 Dec 2026 04:51:00", gmtSeconds(2026, 12, 18, 4, 51)}, // weekday unchecked
        {rfc, "Sun, 29 Feb 2027 00:00:00", std::nullopt},                    // not a leap year
        {rfc, "Fri, 18 Dec 2026 24:00:00", std::nullopt},
        {rfc, "Fri, 18 Dec 2026 04:60:00", std::nullopt},
        {rfc, "Fri, 32 Dec 2026 04:51:00", std::nullopt},
        {rfc, "Fri 18 Dec 2026 04:51:00", std::nullopt}, // no comma
        {rfc, "Fri, 18 Dez 2026 04:51:00", std::nullopt},
        {rfc, "Fri, 18 Dec 2026 04:51", std::nullopt},
        {rfc, "Last Updated on Dec 18 2026, 4:51 am EST", std::nullopt},
        {rfc, "", std::nullopt},
        {metar, "2026.12.18 0950", gmtSeconds(2026, 12, 18, 9, 50)},
        {metar, "1999.12.31 2359", gmtSeconds(1999, 12, 31, 23, 59)},
        {metar, "2026.02.30 0950", std::nullopt},
        {metar, "2026.12.18 2400", std::nullopt},
        {metar, "2026.00.18 0950", std::nullopt},
        {metar, "2026.1x.18 0950", std::nullopt},
        {metar, "2026-12-18 0950", std::nullopt},
        {metar, "2026.12.18 09", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The fields composed on the GMT calendar, against Qt's own count of the same fields.
        const auto fields = parsePercentDate(QLatin1String(c.pattern), QLatin1String(c.text));
        // Both sides are optionals, so a refusal where a time is due fails just as a time where a
        // refusal is due. Whole seconds of this size are exact in a double, so no tolerance is
        // needed.
        EXPECT_EQ(fields ? std::optional(instantForCivil(*fields).seconds) : std::nullopt,
                  c.expected);
    }
}

} // namespace
