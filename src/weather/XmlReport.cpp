#include "weather/PercentDate.h"
#include "weather/WeatherReport.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <array>
#include <vector>

namespace qv {

namespace {

// The elements the report is read from, in the order of `Tag`.
constexpr std::array<const char*, 16> kTagNames = {
    "observation_time_rfc822",
    "location",
    "weather",
    "temp_f",
    "temp_c",
    "wind_dir",
    "wind_degrees",
    "wind_mph",
    "wind_kt",
    "visibility_mi",
    "relative_humidity",
    "dewpoint_f",
    "dewpoint_c",
    "pressure_in",
    "pressure_mb",
    "icon_url_name",
};
enum Tag {
    ObservationTime,
    Location,
    Weather,
    TempF,
    TempC,
    WindDir,
    WindDegrees,
    WindMph,
    WindKt,
    VisibilityMi,
    RelativeHumidity,
    DewpointF,
    DewpointC,
    PressureIn,
    PressureMb,
    IconUrlName,
};

int tagIndex(QStringView name) {
    for (std::size_t i = 0; i < kTagNames.size(); ++i)
        if (name == QLatin1String(kTagNames[i])) return int(i);
    return -1;
}

// A text of the report as a row shows it: control characters (line breaks among them) dropped.
QString shownText(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (QChar c : text)
        if (c.category() != QChar::Other_Control) shown += c;
    return shown;
}

} // namespace

std::optional<WeatherReport> parseXmlReport(const QByteArray& document, bool celsius,
                                            QString* why) {
    // The text of the first element of each name, with what its child elements hold; entities,
    // character references and CDATA sections come decoded, in the document's declared encoding.
    std::array<std::optional<QString>, kTagNames.size()> texts;
    std::vector<int> open;      // per open element: the tag it fills, or -1
    std::vector<int> capturing; // the tags among them, at most one of each
    QXmlStreamReader xml(document);
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            int tag = tagIndex(xml.qualifiedName());
            if (tag >= 0 && texts[tag]) tag = -1; // only the first element of a name counts
            if (tag >= 0) {
                texts[tag] = QString();
                capturing.push_back(tag);
            }
            open.push_back(tag);
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!open.empty() && open.back() >= 0) capturing.pop_back();
            if (!open.empty()) open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            for (int tag : capturing)
                *texts[tag] += xml.text();
            break;
        default:
            break;
        }
    }
    if (xml.hasError()) {
        QString error = xml.errorString();
        if (error.endsWith(u'.')) error.chop(1);
        if (why)
            *why = QStringLiteral("not a well-formed XML report (%1, line %2)")
                       .arg(error)
                       .arg(xml.lineNumber());
        return std::nullopt;
    }
    if (std::none_of(texts.begin(), texts.end(), [](const auto& t) { return t.has_value(); })) {
        if (why) *why = QStringLiteral("the document holds none of the report's elements");
        return std::nullopt;
    }

    const auto tag = [&texts](Tag t) { return shownText(texts[t].value_or(QString())); };
    const QString degrees = celsius ? QStringLiteral("° C") : QStringLiteral("° F");
    WeatherReport r;
    if (const auto fields =
            parsePercentDate(QLatin1String(kXmlObservationTimePattern), tag(ObservationTime)))
        r.observationWallClock = localDateForCivil(*fields);
    r.station = tag(Location);
    r.conditions = tag(Weather);
    r.temperature = tag(celsius ? TempC : TempF) + degrees;
    r.wind = tag(WindDir) + QStringLiteral(" (") + tag(WindDegrees) + QStringLiteral("°) at ") +
             tag(WindMph) + QStringLiteral(" mph / ") + tag(WindKt) + QStringLiteral(" kts");
    r.visibility = tag(VisibilityMi) + QStringLiteral(" miles");
    r.humidity = tag(RelativeHumidity) + u'%';
    r.dewPoint = tag(celsius ? DewpointC : DewpointF) + degrees;
    r.pressure =
        tag(PressureIn) + QStringLiteral(" inHg / ") + tag(PressureMb) + QStringLiteral(" hPa");
    // The icon name is the file name the service gives, without its extension.
    QString icon = tag(IconUrlName);
    const qsizetype dot = icon.lastIndexOf(u'.');
    if (dot >= 0) icon.truncate(dot);
    r.iconName = icon;
    return r;
}

} // namespace qv
