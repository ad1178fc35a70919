/*
 * Chooses the report format by country, seeds the host settings and builds the address of a
 * station's report. An address comes out only when both station code and host pass their checks.
 */
#include "weather/WeatherService.h"

#include "platform/UserDefaults.h"
#include "weather/WeatherSettings.h"

namespace qv {

bool isXmlReportCountry(const QString& country) {
    return country == QLatin1String("USA");
}

void registerWeatherServiceDefaults(UserDefaults& defaults) {
    defaults.setObjectIfMissingKey(QString::fromLatin1(kDefaultWeatherXmlHost), kWeatherXmlHostKey);
    defaults.setObjectIfMissingKey(QString::fromLatin1(kDefaultWeatherMetarHost),
                                   kWeatherMetarHostKey);
}

namespace {

bool isStationCode(const QString& station) {
    if (station.isEmpty()) return false;
    // isLetterOrNumber also accepts letters of other scripts, hence the ASCII limit. "KSFO"
    // passes, "K/SF" does not.
    for (QChar c : station)
        if (c.unicode() > 0x7f || !c.isLetterOrNumber()) return false;
    return true;
}

} // namespace

std::optional<QUrl> weatherReportAddress(bool xml, const QString& host, const QString& station) {
    if (!isStationCode(station)) return std::nullopt;
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    // Parses an optional port along with the host; strict mode makes a malformed value invalid
    // instead of repairing it.
    url.setAuthority(host, QUrl::StrictMode);
    url.setPath(xml ? QStringLiteral("/xml/current_obs/") + station + QStringLiteral(".xml")
                    : QStringLiteral("/pub/data/observations/metar/decoded/") + station +
                          QStringLiteral(".TXT"));
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()) return std::nullopt;
    return url;
}

} // namespace qv
