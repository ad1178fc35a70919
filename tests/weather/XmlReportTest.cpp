#include "weather/ReportText.h"
#include "weather/WeatherReport.h"

#include "ReportFixtures.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

TEST(XmlReport, ReadsTheCurrentObservationsDocumentInEitherUnit) {
    const QString text = asciiText(fixtureBytes("KJFK.xml"));
    const WeatherReport f = parseXmlReport(text, false);
    EXPECT_EQ(f.observationTime, gmtInstant(2026, 12, 18, 4, 51)); // the station's wall clock
    EXPECT_EQ(f.station, "New York/John F. Kennedy Intl Airport, NY");
    EXPECT_EQ(f.conditions, "Light Rain Fog/Mist");
    EXPECT_EQ(f.temperature, "38.0° F");
    EXPECT_EQ(f.wind, "Northeast (50°) at 13.8 mph / 12 kts");
    EXPECT_EQ(f.visibility, "3.00 miles");
    EXPECT_EQ(f.humidity, "93%");
    EXPECT_EQ(f.dewPoint, "36.0° F");
    EXPECT_EQ(f.pressure, "30.01 inHg / 1016.4 hPa");
    EXPECT_EQ(f.iconName, "nra");

    const WeatherReport c = parseXmlReport(text, true);
    EXPECT_EQ(c.temperature, "3.3° C");
    EXPECT_EQ(c.dewPoint, "2.2° C");
    EXPECT_EQ(c.wind, f.wind);
}

TEST(XmlReport, MissingTagsLeaveOnlyTheFixedTexts) {
    // An error page, or a document without the wind: each field keeps its fixed texts.
    const WeatherReport r =
        parseXmlReport(QStringLiteral("<html><body>Not Found</body></html>"), false);
    EXPECT_FALSE(r.observationTime);
    EXPECT_EQ(r.station, "");
    EXPECT_EQ(r.conditions, "");
    EXPECT_EQ(r.temperature, "° F");
    EXPECT_EQ(r.wind, " (°) at  mph /  kts");
    EXPECT_EQ(r.visibility, " miles");
    EXPECT_EQ(r.humidity, "%");
    EXPECT_EQ(r.dewPoint, "° F");
    EXPECT_EQ(r.pressure, " inHg /  hPa");
    EXPECT_EQ(r.iconName, "");
}

TEST(XmlReport, AnUnreadableTimeGivesNoTime) {
    const char* times[] = {"Last Updated on Dec 18 2026", "Fri, 31 Feb 2026 04:51:00 -0500", ""};
    for (const char* t : times) {
        const QString text = QStringLiteral("<observation_time_rfc822>%1</observation_time_rfc822>")
                                 .arg(QLatin1String(t));
        EXPECT_FALSE(parseXmlReport(text, false).observationTime) << t;
    }
}

} // namespace
