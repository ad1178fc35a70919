/*
 * Checks how parseXmlReport turns a document into the display texts of a WeatherReport. A stored
 * fixture covers a whole report in both units, and small documents built inline cover text
 * decoding, encodings, refused bodies and absent or unreadable fields. Missing fields still give a
 * report with gaps, while a malformed or unrelated document gives none and a reason.
 */
#include "weather/WeatherReport.h"

#include "ReportFixtures.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Wraps the text in the root element without escaping it, so a case can pass raw markup, entities
// or bytes of another encoding.
QByteArray observation(const QByteArray& inside) {
    return "<current_observation>" + inside + "</current_observation>";
}

TEST(XmlReport, ReadsTheCurrentObservationsDocumentInEitherUnit) {
    const QByteArray document = fixtureBytes("KJFK.xml");
    const WeatherReport f = parseXmlReport(document, false).value();
    EXPECT_EQ(f.observationWallClock, wallClockAt(2026, 12, 18, 4, 51));
    EXPECT_EQ(f.station, "New York/John F. Kennedy Intl Airport, NY");
    EXPECT_EQ(f.conditions, "Light Rain Fog/Mist");
    EXPECT_EQ(f.temperature, "38.0° F");
    EXPECT_EQ(f.wind, "Northeast (50°) at 13.8 mph / 12 kts");
    EXPECT_EQ(f.visibility, "3.00 miles");
    EXPECT_EQ(f.humidity, "93%");
    EXPECT_EQ(f.dewPoint, "36.0° F");
    EXPECT_EQ(f.pressure, "30.01 inHg / 1016.4 hPa");
    EXPECT_EQ(f.iconName, "nra");

    // The flag moves temperature and dew point to Celsius, 38.0° F becoming 3.3° C; the wind text
    // is expected to stay the same.
    const WeatherReport c = parseXmlReport(document, true).value();
    EXPECT_EQ(c.temperature, "3.3° C");
    EXPECT_EQ(c.dewPoint, "2.2° C");
    EXPECT_EQ(c.wind, f.wind);
}

TEST(XmlReport, AFieldIsTheDecodedTextOfTheFirstElementOfItsName) {
    // The expected text is the element's characters plus a fixed "° F", so even "<38>" passes
    // through without being read as a number. With Fahrenheit asked for, temp_c is not used as a
    // substitute and the unit stands alone. The C1 row splits its literal before the 8 because the
    // hex escape would otherwise take in that digit.
    const struct {
        const char* inside;
        const char* temperature;
    } cases[] = {
        {"<temp_f>38.0</temp_f>", "38.0° F"},
        {"<temp_f> 38.0 </temp_f>", " 38.0 ° F"}, // not trimmed
        {"<temp_f>&lt;1&amp;&#x32;</temp_f>", "<1&2° F"},
        {"<temp_f><![CDATA[<38>]]></temp_f>", "<38>° F"},
        {"<temp_f unit=\"F\">38.0</temp_f>", "38.0° F"},
        {"<temp_f>1</temp_f><temp_f>2</temp_f>", "1° F"},
        {"<temp_f><b>3</b>8</temp_f>", "38° F"},                 // children's text counts
        {"<x><temp_f>3</temp_f></x><temp_f>4</temp_f>", "3° F"}, // at any depth
        {"<temp_f>3&#x9;8\n\r</temp_f>", "38° F"},               // control characters
        {"<temp_f>3\xc2\x85\xc2\x9b"
         "8</temp_f>",
         "38° F"}, // C1 ones too
        {"<temp_c>3.3</temp_c>", "° F"},
    };
    for (const auto& c : cases) {
        const auto r = parseXmlReport(observation(c.inside), false);
        // Stops the test here, since the next line dereferences the result.
        ASSERT_TRUE(r) << c.inside;
        EXPECT_EQ(r->temperature, QString::fromUtf8(c.temperature)) << c.inside;
    }
}

TEST(XmlReport, TheDeclaredEncodingIsHonoured) {
    const QString zurich = QString::fromUtf8("Zürich–Kloten");
    const QByteArray utf8 = observation("<location>" + zurich.toUtf8() + "</location>");
    // Byte FC is ü in Latin-1, which has no en dash, so the dash is written as a character
    // reference.
    const QByteArray latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" +
                              observation("<location>Z\xfcrich&#x2013;Kloten</location>");
    // This document carries no encoding declaration, so the byte order mark has to identify it as
    // UTF-16.
    QStringEncoder toUtf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    const QByteArray utf16 = toUtf16(QString::fromUtf8(utf8));
    for (const QByteArray& document : {utf8, latin1, utf16}) {
        const auto r = parseXmlReport(document, false);
        ASSERT_TRUE(r) << document.toStdString();
        EXPECT_EQ(r->station, zurich);
    }
}

TEST(XmlReport, ABodyThatIsNoReportIsRefused) {
    const QByteArray whole = fixtureBytes("KJFK.xml");
    // The first two rows differ in the unclosed br: with it the page is malformed, without it the
    // page parses but holds no known element. &nbsp; is not predefined in XML. In the last row the
    // 16 letters of a grow to 128 in b, 1024 in c and 8192 in d, so eight of d would make 65536.
    const struct {
        QByteArray body;
        const char* reason; // a part of the reason
    } cases[] = {
        {"<html><body>Not Found<br></body></html>", "not a well-formed XML report"},
        {"<html><body>Not Found</body></html>", "none of the report's elements"},
        {"", "not a well-formed XML report"},
        {"Service Unavailable", "not a well-formed XML report"},
        {whole.left(whole.size() / 2), "not a well-formed XML report"},
        {observation("<location>&nbsp;</location>"), "not a well-formed XML report"},
        {"<?xml version=\"1.0\" encoding=\"x-unheard-of\"?>" + observation("<weather/>"),
         "not a well-formed XML report"},
        // Entities that grow without bound stop at the reader's limit.
        {"<!DOCTYPE d [<!ENTITY a \"aaaaaaaaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;\">]>" +
             observation("<weather>&d;&d;&d;&d;&d;&d;&d;&d;</weather>"),
         "not a well-formed XML report"},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so a reason left by an earlier body cannot satisfy a later check.
        QString why;
        EXPECT_FALSE(parseXmlReport(c.body, false, &why)) << c.body.left(80).toStdString();
        EXPECT_TRUE(why.contains(c.reason)) << why.toStdString();
    }
}

TEST(XmlReport, MissingElementsLeaveOnlyTheFixedTexts) {
    // One known element is enough for the body to count as a report.
    const WeatherReport r =
        parseXmlReport(observation("<location>Somewhere</location>"), false).value();
    EXPECT_FALSE(r.observationWallClock);
    EXPECT_EQ(r.station, "Somewhere");
    EXPECT_EQ(r.conditions, "");
    EXPECT_EQ(r.temperature, "° F");
    // Four empty values leave this frame, which the fixture fills as "Northeast (50°) at 13.8 mph
    // / 12 kts".
    EXPECT_EQ(r.wind, " (°) at  mph /  kts");
    EXPECT_EQ(r.visibility, " miles");
    EXPECT_EQ(r.humidity, "%");
    EXPECT_EQ(r.dewPoint, "° F");
    EXPECT_EQ(r.pressure, " inHg /  hPa");
    EXPECT_EQ(r.iconName, "");
}

TEST(XmlReport, AnUnreadableTimeGivesNoTime) {
    // A text in another layout, a day that February lacks, and no text at all.
    const char* times[] = {"Last Updated on Dec 18 2026", "Fri, 31 Feb 2026 04:51:00 -0500", ""};
    for (const char* t : times) {
        const QByteArray document =
            observation(QByteArray("<observation_time_rfc822>") + t + "</observation_time_rfc822>");
        // The report itself must still be there; an unreadable time costs just that field.
        EXPECT_FALSE(parseXmlReport(document, false).value().observationWallClock) << t;
    }
}

} // namespace
