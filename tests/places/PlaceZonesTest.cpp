#include "ShippedGazetteer.h"
#include "calendar/Instant.h"

#include <QFile>
#include <QHash>
#include <QTextStream>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// 2026-01-15 and 2026-07-15, 12:00 GMT: the instants of the table's offset columns.
constexpr double kJanuary = 1768478400;
constexpr double kJuly = 1784116800;

double offsetAt(const Gazetteer& g, const GeoLocation& place, double unixSeconds) {
    const Instant gmt = instantFromUnix(unixSeconds);
    return g.localTimeForGMT(gmt, place).seconds - gmt.seconds;
}

// The generator's table: per place id, latitude, longitude, zone, January and July offsets,
// and country.
QList<QStringList> placeTable() {
    QFile table(QStringLiteral(QUORVANE_TEST_DATA) + "/place_zones.tsv");
    if (!table.open(QIODevice::ReadOnly)) return {};
    QTextStream in(&table);
    in.readLine(); // header
    QList<QStringList> rows;
    while (!in.atEnd()) {
        const QStringList cols = in.readLine().split('\t');
        if (cols.size() >= 7) rows << cols;
    }
    return rows;
}

} // namespace

// Every shipped place shows the clock of the zone whose boundaries contain it: its offsets in
// January and July are what tzdata gives that zone (the generator's table, from the boundary
// data and python's zoneinfo, names the zone and its offsets for each place's coordinates).
TEST(PlaceZones, EveryPlaceKeepsTheClockOfTheZoneItLiesIn) {
    const QList<QStringList> rows = placeTable();
    ASSERT_FALSE(rows.isEmpty()) << "place_zones.tsv missing or without rows";
    const ShippedGazetteer shipped;
    const Gazetteer& g = shipped.gazetteer;
    const QHash<QString, LocationRef> places = placesByKey(g);

    QStringList failures;
    for (const QStringList& cols : rows) {
        const LocationRef place = places.value(cols[0]);
        if (!place) {
            failures << cols[0] + ": not shipped";
            continue;
        }
        const QString who = cols[0] + " " + nameAndCountry(*place);
        if (place->latitude() != cols[1] || place->longitude() != cols[2])
            failures << who + ": coordinates differ from the table's";
        const double jan = offsetAt(g, *place, kJanuary), jul = offsetAt(g, *place, kJuly);
        if (jan != cols[4].toDouble() || jul != cols[5].toDouble())
            failures << QStringLiteral("%1: %2 gives %3/%4 s, %5 keeps %6/%7 s")
                            .arg(who, place->zoneKey())
                            .arg(jan)
                            .arg(jul)
                            .arg(cols[3], cols[4], cols[5]);
    }
    EXPECT_EQ(rows.size(), places.size()) << "every shipped place has a row";
    EXPECT_TRUE(failures.isEmpty()) << failures.mid(0, 30).join('\n').toStdString();
}

// A place shows the country of its zone, so its zone is one of its own country's: Hanoi keeps
// Thailand's clock, yet lies in Vietnam (the table names each place's country as GeoNames
// gives it).
TEST(PlaceZones, EveryPlaceShowsItsOwnCountry) {
    const QList<QStringList> rows = placeTable();
    ASSERT_FALSE(rows.isEmpty()) << "place_zones.tsv missing or without rows";
    const ShippedGazetteer shipped;
    const QHash<QString, LocationRef> places = placesByKey(shipped.gazetteer);
    QStringList failures;
    for (const QStringList& cols : rows) {
        const LocationRef place = places.value(cols[0]);
        if (place && place->country() != cols[6])
            failures << QStringLiteral("%1 %2 (%3): not in %4")
                            .arg(cols[0], nameAndCountry(*place), place->zoneKey(), cols[6]);
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.mid(0, 30).join('\n').toStdString();
    const LocationRef hanoi = shipped.find("Hanoi", "Vietnam");
    ASSERT_TRUE(hanoi);
    EXPECT_EQ(hanoi->zoneKey(), "Asia/Ho_Chi_Minh");
}

// Places whose zone tzdata split off from the one they used to be given, and the Guangdong
// cities once put in Xinjiang's zone (zones as tzdata's zone.tab describes them).
TEST(PlaceZones, PlacesOnceInAnOlderZoneHaveTheirOwn) {
    const ShippedGazetteer shipped;
    const struct {
        const char* name;
        const char* country;
        const char* zone;
    } cases[] = {
        {"Zhongshan", "China", "Asia/Shanghai"},
        {"Zhanjiang", "China", "Asia/Shanghai"},
        {"Gaozhou", "China", "Asia/Shanghai"},
        {"Saratov", "Russia", "Europe/Saratov"},
        {"Balakovo", "Russia", "Europe/Saratov"},
        {"Engels", "Russia", "Europe/Saratov"},
        {"Astrakhan", "Russia", "Europe/Astrakhan"},
        {"Ulyanovsk", "Russia", "Europe/Ulyanovsk"},
        {"Dimitrovgrad", "Russia", "Europe/Ulyanovsk"},
        {"Barnaul", "Russia", "Asia/Barnaul"},
        {"Biysk", "Russia", "Asia/Barnaul"},
        {"Rubtsovsk", "Russia", "Asia/Barnaul"},
        {"Ciudad Juárez", "Mexico", "America/Ciudad_Juarez"},
        {"Kyzylorda", "Kazakhstan", "Asia/Qyzylorda"},
    };
    for (const auto& c : cases) {
        const LocationRef place = shipped.find(QString::fromUtf8(c.name), c.country);
        ASSERT_TRUE(place) << c.name;
        EXPECT_EQ(place->zoneKey(), c.zone) << c.name;
    }
}

// Xinjiang's places all keep one clock, Beijing time, the region's official one.
TEST(PlaceZones, XinjiangKeepsOneZone) {
    const ShippedGazetteer shipped;
    int xinjiang = 0;
    for (const LocationRef& place : shipped.gazetteer.locations()) {
        if (place->region() != "Xinjiang") continue;
        ++xinjiang;
        EXPECT_EQ(place->zoneKey(), "Asia/Shanghai") << place->name().toStdString();
    }
    EXPECT_GE(xinjiang, 10);
}
