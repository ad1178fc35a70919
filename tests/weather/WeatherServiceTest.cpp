/*
 * Checks which country gets the XML report and how a report's address is built. The country check
 * is an exact match, so case and a trailing blank matter. The address check runs a table of hosts
 * and stations, in which each row expects either one full URL or none at all.
 */
#include "weather/WeatherService.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

TEST(WeatherService, OnlyTheUsaIsReportedAsXml) {
    EXPECT_TRUE(isXmlReportCountry("USA"));
    for (const char* other : {"usa", "USA ", "United States", "Switzerland", ""})
        EXPECT_FALSE(isXmlReportCountry(QLatin1String(other))) << other;
}

TEST(WeatherService, AddressKeepsTheStationInItsOwnSegment) {
    // A port in the host is kept and a lower-case station passes unchanged, but a host with user
    // info or a path gives no address. A slash, "?", "#", "%", blank or non-ASCII letter in the
    // station has the same result.
    const struct {
        bool xml;
        const char* host;
        const char* station;
        const char* address; // empty: no download
    } cases[] = {
        {true, "w1.weather.gov", "KJFK", "http://w1.weather.gov/xml/current_obs/KJFK.xml"},
        {false, "tgftp.nws.noaa.gov", "LSZH",
         "http://tgftp.nws.noaa.gov/pub/data/observations/metar/decoded/LSZH.TXT"},
        {false, "127.0.0.1:8080", "KTHV1",
         "http://127.0.0.1:8080/pub/data/observations/metar/decoded/KTHV1.TXT"},
        {true, "w1.weather.gov", "kjfk", "http://w1.weather.gov/xml/current_obs/kjfk.xml"},
        {true, "w1.weather.gov", "../../etc/passwd", ""},
        {true, "w1.weather.gov", "KJ/FK", ""},
        {true, "w1.weather.gov", "KJFK?x=1", ""},
        {true, "w1.weather.gov", "KJFK#", ""},
        {true, "w1.weather.gov", "%2e%2e", ""},
        {true, "w1.weather.gov", "KJ FK", ""},
        {true, "w1.weather.gov", "ÄBCD", ""},
        {true, "w1.weather.gov", "", ""},
        {true, "", "KJFK", ""},
        {true, "user@w1.weather.gov", "KJFK", ""},
        {true, "w1.weather.gov/other", "KJFK", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.host) + " " + c.station);
        const auto url =
            weatherReportAddress(c.xml, QString::fromUtf8(c.host), QString::fromUtf8(c.station));
        // A missing URL becomes a null QString, which compares equal to the table's empty text.
        EXPECT_EQ(url ? url->toString() : QString(), QLatin1String(c.address));
    }
}

} // namespace
