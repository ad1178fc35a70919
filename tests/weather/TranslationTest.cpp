/*
 * Checks the table that turns a report's icon name or condition text into an icon file. The
 * shipped table is loaded from the source resources and compared with the icon files beside it,
 * while small tables built in code show the matching order and the handling of wrong shapes. For
 * raw reports the path is rawEntryFor to find an entry, iconForSunAltitude to choose its day or
 * night icon, and weatherIconPath to place that name in the icon folder.
 */
#include "weather/WeatherTranslation.h"

#include <QDir>
#include <QFileInfo>
#include <QVariantList>
#include <gtest/gtest.h>

using namespace qv;

namespace {

WeatherTranslation shipped() {
    return WeatherTranslation::load(QStringLiteral(QUORVANE_SOURCE_RESOURCES "/") +
                                    QLatin1String(kWeatherTranslationFileName));
}

TEST(WeatherTranslation, EveryIconTheShippedFileNamesExists) {
    const WeatherTranslation t = shipped();
    // Without these lower bounds a table that failed to load would pass, as the loops below would
    // have nothing to check.
    ASSERT_GE(t.xmlIcons.size(), 40);
    ASSERT_GE(t.rawIcons.size(), 10);
    QStringList files = t.xmlIcons.values();
    // XML names map to one icon each, while a raw entry carries a day and a night icon; both are
    // added so that neither can be missing unnoticed.
    for (const auto& e : t.rawIcons)
        files << e.dayIcon << e.nightIcon;
    for (const QString& file : files) {
        const QString path = weatherIconPath(QStringLiteral(QUORVANE_SOURCE_RESOURCES), file);
        EXPECT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
    }
    // Day and night forms of the service's common icon names.
    EXPECT_EQ(t.xmlIcons.value("skc"), "weather-clear.png");
    EXPECT_EQ(t.xmlIcons.value("nskc"), "weather-clear-night.png");
}

// Entries are tried in the order of the table, not by their place in the text. "Mostly Clear" also
// contains "Clear", so it gets its own icon only while its entry stands ahead of that one.
TEST(WeatherTranslation, TheFirstListedConditionWins) {
    const WeatherTranslation t = shipped();
    const struct {
        const char* conditions;
        const char* day; // empty: no entry
    } cases[] = {
        {"Mostly Cloudy, Light Rain", "weather-showers-day.png"},
        {"Overcast, Thunderstorm Rain", "weather-storm-day.png"},
        {"Partly Cloudy, Light Snow Showers", "weather-snow-scattered-day.png"},
        {"Mostly Clear", "weather-few-clouds.png"},
        {"Clear", "weather-clear.png"},
        {"clear", ""}, // the texts are matched with case
        {"-", ""},
    };
    for (const auto& c : cases) {
        // The result is null when no entry occurs in the text; it is turned into an empty name, so
        // both outcomes share one comparison.
        const auto* entry = t.rawEntryFor(QLatin1String(c.conditions));
        EXPECT_EQ(entry ? entry->dayIcon : QString(), QLatin1String(c.day)) << c.conditions;
    }
    // Order alone decides: of two entries that both occur, the earlier.
    const WeatherTranslation two = WeatherTranslation::fromPlist(QVariantMap{
        {"WXParseRawData",
         QVariantList{QVariantMap{{"String", "Cloudy"}, {"DayIcon", "a"}, {"NightIcon", "b"}},
                      QVariantMap{{"String", "Rain"}, {"DayIcon", "c"}, {"NightIcon", "d"}}}}});
    EXPECT_EQ(two.rawEntryFor("Cloudy, Rain")->dayIcon, "a");
    EXPECT_EQ(two.rawEntryFor("Rain, Cloudy")->dayIcon, "a");
}

TEST(WeatherTranslation, SunOnTheHorizonIsNight) {
    const WeatherTranslation::RawEntry entry{"Clear", "day.png", "night.png"};
    EXPECT_EQ(iconForSunAltitude(entry, 0.0), "night.png");
    // Day starts strictly above 0 degrees, without a tolerance: even a billionth of a degree
    // counts.
    EXPECT_EQ(iconForSunAltitude(entry, 1e-9), "day.png");
    EXPECT_EQ(iconForSunAltitude(entry, -0.5), "night.png");
    EXPECT_EQ(iconForSunAltitude(entry, 45.0), "day.png");
}

TEST(WeatherTranslation, DamagedOrMissingFileGivesNoIcons) {
    EXPECT_TRUE(WeatherTranslation::load("/nonexistent/translation.plist").rawIcons.isEmpty());
    // Each value has a wrong shape: a list of names under the XML key, and under the raw key a
    // bare string and an entry that lacks its String. Such parts are dropped, and no half-filled
    // entry is kept.
    const WeatherTranslation odd = WeatherTranslation::fromPlist(
        QVariantMap{{"WXParseXMLData", QVariantList{"skc"}},
                    {"WXParseRawData", QVariantList{"Clear", QVariantMap{{"DayIcon", "x"}}}}});
    EXPECT_TRUE(odd.xmlIcons.isEmpty());
    EXPECT_TRUE(odd.rawIcons.isEmpty());
    EXPECT_TRUE(WeatherTranslation::fromPlist(QVariant(QStringLiteral("text"))).xmlIcons.isEmpty());
    EXPECT_EQ(weatherIconPath("/r", ""), "");
    // A name that climbs out of the icon folder gives an empty path instead of being joined to it.
    EXPECT_EQ(weatherIconPath("/r", "../../secret.png"), "");
    EXPECT_EQ(weatherIconPath("/r", "weather-clear.png"), "/r/WeatherIcons/weather-clear.png");
}

} // namespace
