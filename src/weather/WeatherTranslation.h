#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

namespace qv {

inline constexpr const char* kWeatherTranslationFileName = "com.lomarvik.noaa.translation.plist";
inline constexpr const char* kWeatherIconsFolder = "WeatherIcons";

// The translation file: the icon file of each XML icon name, and the conditions texts of decoded
// METAR reports with their day and night icons, in order of priority.
struct WeatherTranslation {
    struct RawEntry {
        QString string;
        QString dayIcon;
        QString nightIcon;
    };
    QHash<QString, QString> xmlIcons;
    QList<RawEntry> rawIcons;

    // Entries of the wrong type are left out; anything but a dictionary gives an empty table.
    static WeatherTranslation fromPlist(const QVariant& root);
    // An empty table (and a log line) when the file is missing or damaged.
    static WeatherTranslation load(const QString& path);

    // The first entry whose text occurs in `conditions` (exact, with case), none when no entry
    // does.
    const RawEntry* rawEntryFor(const QString& conditions) const;
};

// The full path of an icon file among the resources; empty for an empty file name, and for a name
// that would leave the icon folder.
QString weatherIconPath(const QString& resourceRoot, const QString& fileName);

// Day or night icon of an entry by the sun's altitude in degrees: day only above the horizon.
QString iconForSunAltitude(const WeatherTranslation::RawEntry& entry, double altitude);

} // namespace qv
