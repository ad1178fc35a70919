/*
 * Checks how a decoded plain-text weather report is turned into the strings shown to the user. The
 * first tests run whole texts through the parser, which either yields a report or says why there
 * is none. The others call the reader of a single field with small texts, since each field has its
 * own label, ending and tidying. Several readers give an empty string when their label or ending
 * is absent, while the conditions give "-" and the time falls back to one passed in.
 */
#include "weather/ReportText.h"
#include "weather/WeatherReport.h"

#include "ReportFixtures.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// An input and the text expected from it, shared by the tests that need just one result per input.
struct Case {
    const char* text;
    const char* value;
};

// Reads the literals as UTF-8, which the degree signs in the expected values need.
QString q(const char* text) {
    return QString::fromUtf8(text);
}

TEST(MetarReport, ReadsTheDecodedReport) {
    // The flag picks the unit: false for Fahrenheit, true for Celsius. The last argument is the
    // reading time, used when the text has no usable time; an `Instant()` there shows that the
    // time checked below comes from the text.
    const WeatherReport r =
        parseRawReport(asciiText(fixtureBytes("LSZH.TXT")), false, Instant()).value();
    EXPECT_EQ(r.observationInstant, gmtInstant(2026, 12, 18, 9, 50));
    EXPECT_EQ(r.station, "Zurich-Kloten, Switzerland");
    EXPECT_EQ(r.conditions, "Mostly Cloudy, Light Rain");
    EXPECT_EQ(r.temperature, "39° F");
    EXPECT_EQ(r.wind, "Northeast (40°) at 10 mph (9 kts)");
    EXPECT_EQ(r.visibility, "Greater Than 7 Miles");
    EXPECT_EQ(r.humidity, "86%");
    EXPECT_EQ(r.dewPoint, "35° F");
    EXPECT_EQ(r.pressure, "30.12 inHg / 1020 hPa");
    EXPECT_EQ(r.iconName, "");
    const WeatherReport c =
        parseRawReport(asciiText(fixtureBytes("LSZH.TXT")), true, Instant()).value();
    // The unit flag reaches both the temperature and the dew point.
    EXPECT_EQ(c.temperature, "4° C");
    EXPECT_EQ(c.dewPoint, "2° C");
}

// Any text has a "station"; only a text with one of the other fields is a report.
TEST(MetarReport, ATextWithNoneOfTheFieldsIsNoReport) {
    // A label alone is not enough: "Temperature: unknown" holds no readable value and is refused,
    // as is a station line by itself. The later rows each hold one field, enough to be accepted.
    const struct {
        const char* text;
        bool report;
    } cases[] = {
        {"<html><head><title>Welcome (beta)</title></head><body>Weather today</body></html>",
         false},
        {"", false},
        {"Zurich-Kloten, Switzerland (LSZH) 47-29N 008-32E 432M\n", false},
        {"Temperature: unknown\n", false},
        {"Temperature: 39 F (4 C)\n", true},
        {"Dec 18, 2026 - 04:50 AM EST / 2026.12.18 0950 UTC\n", true},
        {"Weather: light rain\n", true},
        {"Relative Humidity: 86%\n", true},
        {"Pressure (altimeter): 30.12 in. Hg (1020 hPa)\n", true},
    };
    for (const auto& c : cases) {
        // Fresh for each row, so a reason left by an earlier text cannot pass for this one's.
        QString why;
        const auto r = parseRawReport(q(c.text), true, Instant(), &why);
        EXPECT_EQ(r.has_value(), c.report) << c.text;
        if (!r) {
            EXPECT_EQ(why, "the text holds none of the report's fields");
        }
    }
}

TEST(MetarReport, WindWordsAreTidied) {
    // Directions of one or two letters become words, those of three stay as they are. One leading
    // zero is dropped from the degrees, so 040 becomes 40 but 005 becomes 05. A gust's speed is
    // tidied in the same way as the first one.
    const Case cases[] = {
        {"from the NE (040 degrees) at 10 MPH (9 KT)", "Northeast (40°) at 10 mph (9 kts)"},
        {"from the NNW (330 degrees) at 5 MPH (4 KT)", "NNW (330°) at 5 mph (4 kts)"},
        {"from the S (180 degrees) at 12 MPH (10 KT) gusting to 20 MPH (17 KT)",
         "South (180°) at 12 mph (10 kts) Gusting To 20 mph (17 kts)"},
        {"from the N (005 degrees) at 3 MPH (3 KT)", "North (05°) at 3 mph (3 kts)"},
        {"from the WSW (250 degrees) at 7 MPH (6 KT)", "WSW (250°) at 7 mph (6 kts)"},
        {"from the SE (130 degrees) at 7 MPH (6 KT)", "Southeast (130°) at 7 mph (6 kts)"},
        {"Calm", "Calm"},
        {"Variable at 2 MPH (2 KT)", "Variable at 2 mph (2 kts)"},
    };
    // The label and the ":0" ending are added here, so the rows hold only the part between them.
    for (const Case& c : cases)
        EXPECT_EQ(fetchRawWind(q("Wind: ") + q(c.text) + q(":0\n")), q(c.value)) << c.text;
    EXPECT_EQ(fetchRawWind(q("Wind: from the NE (040 degrees)\n")), ""); // no ":0"
    EXPECT_EQ(fetchRawWind(q("Visibility: 10 mile(s):0\n")), "");
}

TEST(MetarReport, VisibilityLosesItsPluralOnlyForOneMile) {
    // The start of the text decides: "1" and "1 1/2" give "Mile", while 11 keeps the plural, and
    // so does a 1 that comes after other words.
    const Case cases[] = {
        {"1 mile(s)", "1 Mile"},
        {"1 1/2 mile(s)", "1 1/2 Mile"},
        {"10 mile(s)", "10 Miles"},
        {"11 mile(s)", "11 Miles"},
        {"greater than 7 mile(s)", "Greater Than 7 Miles"},
        {"less than 1 mile(s)", "Less Than 1 Miles"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fetchRawVisibility(q("Visibility: ") + q(c.text) + q(":0\n")), q(c.value))
            << c.text;
    // As with the wind, a value without the ":0" ending is not read.
    EXPECT_EQ(fetchRawVisibility(q("Visibility: 10 mile(s)\n")), "");
}

TEST(MetarReport, TemperatureReadsOnlyThePartOfTheChosenUnit) {
    const struct {
        const char* line;
        const char* fahrenheit;
        const char* celsius;
    } cases[] = {
        {"Temperature: 39.0 F (3.9 C)\n", "39.0° F", "3.9° C"},
        {"Temperature: -0.4 F (-18.0 C)\n", "-0.4° F", "-18.0° C"},
        {"Temperature: broken (4 C)\n", "", "4° C"},  // Fahrenheit part unreadable
        {"Temperature: 39 F (broken\n", "39° F", ""}, // Celsius part unreadable
        {"Temperature: 39 F\n", "", ""},
        {"No temperature here (4 C)\n", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fetchRawTemperature(q(c.line), false, q("Temperature: ")), q(c.fahrenheit))
            << c.line;
        EXPECT_EQ(fetchRawTemperature(q(c.line), true, q("Temperature: ")), q(c.celsius)) << c.line;
    }
    // The dew point has its own label; the temperature's is not read for it.
    const QString both = q("Temperature: 39 F (4 C)\nDew Point: 35 F (2 C)\n");
    EXPECT_EQ(fetchRawTemperature(both, true, q("Dew Point: ")), "2° C");
}

TEST(MetarReport, ConditionsJoinSkyAndWeather) {
    // Sky comes first, then weather, joined by a comma only when both are found. Words are
    // capitalised even after a bracket, capitals inside them are lowered, and a "\r" before the
    // line break is dropped. A field that lacks its line break counts as absent.
    const Case cases[] = {
        {"Sky conditions: mostly cloudy\nWeather: light rain\n", "Mostly Cloudy, Light Rain"},
        {"Sky conditions: overcast\n", "Overcast"},
        {"Weather: HEAVY snow; mist\n", "Heavy Snow; Mist"},
        {"Weather: (light) rain\r\n", "(Light) Rain"},
        {"Sky conditions: clear", "-"}, // no line break
        {"Temperature: 39 F (4 C)\n", "-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fetchRawConditions(q(c.text)), q(c.value)) << c.text;
}

TEST(MetarReport, StationHumidityAndPressure) {
    // The station is what stands before the bracket; without a bracket there is none.
    EXPECT_EQ(fetchRawStation(q("Sydney Airport, Australia (YSSY) 33-56S\n")),
              "Sydney Airport, Australia");
    EXPECT_EQ(fetchRawStation(q("No bracket here\n")), "");
    EXPECT_EQ(fetchRawHumidity(q("Relative Humidity: 86%\n")), "86%");
    EXPECT_EQ(fetchRawHumidity(q("Relative Humidity: 86%")), "");
    // The unit in the middle is rewritten and the brackets go. A value with nothing before its
    // closing bracket, an empty one, or one with no line break gives an empty string.
    const Case pressures[] = {
        {"Pressure (altimeter): 30.12 in. Hg (1020 hPa)\n", "30.12 inHg / 1020 hPa"},
        {"Pressure (altimeter): 29.92 in. Hg (1013 hPa)\r\n", "29.92 inHg / 1013 hPa"},
        {"Pressure (altimeter): )\n", ""},
        {"Pressure (altimeter): \n", ""},
        {"Pressure (altimeter): 30.12 in. Hg (1020 hPa)", ""},
    };
    for (const Case& c : pressures)
        EXPECT_EQ(fetchRawPressure(q(c.text)), q(c.value)) << c.text;
}

TEST(MetarReport, ObservationTimeFallsBackToTheReadingTime) {
    // Unlike any time in the texts, so a result equal to it can only be the fallback.
    const Instant reading = Instant::fromSeconds(123456.0);
    const struct {
        const char* text;
        Instant expected;
    } cases[] = {
        {"Dec 18, 2026 - 04:50 AM EST / 2026.12.18 0950 UTC\n", gmtInstant(2026, 12, 18, 9, 50)},
        {"2026.12.18 0950 UTC", gmtInstant(2026, 12, 18, 9, 50)},
        {"026.12.18 0950 UTC", reading}, // fewer than 15 characters before " UTC"
        {"Dec 18, 2026 - 04:50 AM EST / 2026.13.18 0950 UTC\n", reading},
        {"Dec 18, 2026 - 04:50 AM EST / 2026.12.18 0950 GMT\n", reading},
        {"", reading},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fetchRawObservationTime(q(c.text), reading), c.expected) << c.text;
}

} // namespace
