/*
 * Reads a property list into two icon tables, one keyed by icon name and one an ordered list of
 * condition texts. For a text, rawEntryFor finds the entry, iconForSunAltitude picks one of its
 * two file names, and weatherIconPath turns a file name into a path.
 */
#include "weather/WeatherTranslation.h"

#include "platform/PropertyList.h"
#include "weather/WeatherLogging.h"

#include <QDir>

namespace qv {

WeatherTranslation WeatherTranslation::fromPlist(const QVariant& root) {
    WeatherTranslation t;
    const QVariantMap top = root.toMap();
    const QVariantMap xml = top.value(QStringLiteral("WXParseXMLData")).toMap();
    for (auto it = xml.begin(); it != xml.end(); ++it)
        if (it.value().typeId() == QMetaType::QString) t.xmlIcons.insert(it.key(), it->toString());
    for (const QVariant& item : top.value(QStringLiteral("WXParseRawData")).toList()) {
        const QVariantMap entry = item.toMap();
        const QString string = entry.value(QStringLiteral("String")).toString();
        // Each string contains the empty one, so such an entry would match everything and hide
        // those after it.
        if (string.isEmpty()) continue;
        t.rawIcons.append({string, entry.value(QStringLiteral("DayIcon")).toString(),
                           entry.value(QStringLiteral("NightIcon")).toString()});
    }
    return t;
}

WeatherTranslation WeatherTranslation::load(const QString& path) {
    QString error;
    const auto root = plist::readFile(path, &error);
    if (!root) {
        qCWarning(lcWeather) << "No weather translation file:" << path << error;
        return {};
    }
    return fromPlist(*root);
}

const WeatherTranslation::RawEntry*
WeatherTranslation::rawEntryFor(const QString& conditions) const {
    // List order decides: if "Cloudy" stood before "Partly Cloudy", it would win for both. The
    // pointer returned is into rawIcons and lasts only while that list is unchanged.
    for (const RawEntry& entry : rawIcons)
        if (conditions.contains(entry.string)) return &entry;
    return nullptr;
}

QString weatherIconPath(const QString& resourceRoot, const QString& fileName) {
    if (fileName.isEmpty() || fileName.contains(u'/') || fileName == QLatin1String("..") ||
        fileName == QLatin1String("."))
        return {};
    return QDir(resourceRoot).filePath(QLatin1String(kWeatherIconsFolder) + u'/' + fileName);
}

QString iconForSunAltitude(const WeatherTranslation::RawEntry& entry, double altitude) {
    // An altitude of exactly 0 counts as night.
    return altitude > 0 ? entry.dayIcon : entry.nightIcon;
}

} // namespace qv
