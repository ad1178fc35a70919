#include "weather/PercentDate.h"
#include "weather/ReportText.h"
#include "weather/WeatherReport.h"

namespace qv {

WeatherReport parseXmlReport(const QString& text, bool celsius) {
    const auto tag = [&text](const char* name) { return fetchXMLTag(QLatin1String(name), text); };
    const QString degrees = celsius ? QStringLiteral("° C") : QStringLiteral("° F");
    WeatherReport r;
    r.observationTime =
        parsePercentDate(QLatin1String(kXmlObservationTimePattern), tag("observation_time_rfc822"));
    r.station = tag("location");
    r.conditions = tag("weather");
    r.temperature = tag(celsius ? "temp_c" : "temp_f") + degrees;
    r.wind = tag("wind_dir") + QStringLiteral(" (") + tag("wind_degrees") +
             QStringLiteral("°) at ") + tag("wind_mph") + QStringLiteral(" mph / ") +
             tag("wind_kt") + QStringLiteral(" kts");
    r.visibility = tag("visibility_mi") + QStringLiteral(" miles");
    r.humidity = tag("relative_humidity") + u'%';
    r.dewPoint = tag(celsius ? "dewpoint_c" : "dewpoint_f") + degrees;
    r.pressure = tag("pressure_in") + QStringLiteral(" inHg / ") + tag("pressure_mb") +
                 QStringLiteral(" hPa");
    // The icon name is the file name the service gives, without its extension.
    QString icon = tag("icon_url_name");
    const qsizetype dot = icon.lastIndexOf(u'.');
    if (dot >= 0) icon.truncate(dot);
    r.iconName = icon;
    return r;
}

} // namespace qv
