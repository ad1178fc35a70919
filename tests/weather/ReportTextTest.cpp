/*
 * Checks the small text helpers that the report readers build on: capitalising words, cutting out
 * the rest of a labelled line, and turning bytes into ASCII text. Each is called directly with
 * short literals.
 */
#include "weather/ReportText.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// A run ends at whatever is not a letter, digits included, so "10mph" becomes "10Mph". Letters
// after the first are lowered, which turns "NE" into "Ne".
TEST(ReportText, CapitalisesEveryRunOfLetters) {
    const struct {
        const char* text;
        const char* value;
    } cases[] = {
        {"mostly cloudy", "Mostly Cloudy"},
        {"HEAVY SNOW", "Heavy Snow"},
        {"(light) rain", "(Light) Rain"},
        {"from the NE (040 degrees) at 10 MPH", "From The Ne (040 Degrees) At 10 Mph"},
        {"10mph 5kt", "10Mph 5Kt"},
        {"fog/mist", "Fog/Mist"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(capitalized(QLatin1String(c.text)), QLatin1String(c.value)) << c.text;
}

TEST(ReportText, LineAfterLabelEndsAtAnyLineBreak) {
    const QString label = QStringLiteral("Weather: ");
    EXPECT_EQ(lineAfterLabel(QStringLiteral("x\nWeather: rain\nWind"), label), "rain");
    EXPECT_EQ(lineAfterLabel(QStringLiteral("Weather: rain\r\n"), label), "rain");
    EXPECT_EQ(lineAfterLabel(QStringLiteral("Weather: rain\u2028more"), label), "rain");
    EXPECT_EQ(lineAfterLabel(QStringLiteral("Weather: rain\u0085"), label), "rain");
    EXPECT_EQ(lineAfterLabel(QStringLiteral("Weather: rain"), label), "");   // no line break
    EXPECT_EQ(lineAfterLabel(QStringLiteral("weather: rain\n"), label), ""); // case counts
}

TEST(ReportText, BytesOutsideAsciiReadAsQuestionMarks) {
    // The length is given because the text holds a zero byte, where a plain literal would end. The
    // two UTF-8 bytes of the umlaut give two question marks, so nine bytes stay nine characters.
    EXPECT_EQ(asciiText(QByteArray("Z\xc3\xbcrich\0!", 9)), QString::fromUtf8("Z??rich\0!", 9));
}

} // namespace
