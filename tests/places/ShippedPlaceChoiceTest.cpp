#include "ShippedGazetteer.h"
#include "platform/PropertyList.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace qv;

namespace {

struct NamedPlace {
    const char* name;
    const char* country;
};

LocationRef findIn(const ShippedGazetteer& shipped, const char* name, const char* country) {
    return shipped.find(QString::fromUtf8(name), QString::fromUtf8(country));
}

} // namespace

// Capitals and places people travel to are there, whatever their population, and each US state's
// capital is found under its state (the list of capitals is the states' own).
TEST(ShippedPlaceChoice, CapitalsAndPlacesOfNoteArePresent) {
    const ShippedGazetteer shipped;
    const NamedPlace places[] = {
        {"Venice", "Italy"},       {"Lhasa", "China"},        {"Tromsø", "Norway"},
        {"St. John's", "Canada"},  {"Fredericton", "Canada"}, {"Charlottetown", "Canada"},
        {"Whitehorse", "Canada"},  {"Yellowknife", "Canada"}, {"Iqaluit", "Canada"},
        {"Navi Mumbai", "India"},  {"Kyiv", "Ukraine"},       {"Ulaanbaatar", "Mongolia"},
        {"Kuwait City", "Kuwait"}, {"Ngerulmud", "Palau"},
    };
    for (const NamedPlace& p : places)
        EXPECT_TRUE(findIn(shipped, p.name, p.country)) << p.name;
    const char* const stateCapitals[][2] = {
        {"Montgomery", "Alabama"},
        {"Juneau", "Alaska"},
        {"Phoenix", "Arizona"},
        {"Little Rock", "Arkansas"},
        {"Sacramento", "California"},
        {"Denver", "Colorado"},
        {"Hartford", "Connecticut"},
        {"Dover", "Delaware"},
        {"Tallahassee", "Florida"},
        {"Atlanta", "Georgia"},
        {"Honolulu", "Hawaii"},
        {"Boise", "Idaho"},
        {"Springfield", "Illinois"},
        {"Indianapolis", "Indiana"},
        {"Des Moines", "Iowa"},
        {"Topeka", "Kansas"},
        {"Frankfort", "Kentucky"},
        {"Baton Rouge", "Louisiana"},
        {"Augusta", "Maine"},
        {"Annapolis", "Maryland"},
        {"Boston", "Massachusetts"},
        {"Lansing", "Michigan"},
        {"Saint Paul", "Minnesota"},
        {"Jackson", "Mississippi"},
        {"Jefferson City", "Missouri"},
        {"Helena", "Montana"},
        {"Lincoln", "Nebraska"},
        {"Carson City", "Nevada"},
        {"Concord", "New Hampshire"},
        {"Trenton", "New Jersey"},
        {"Santa Fe", "New Mexico"},
        {"Albany", "New York"},
        {"Raleigh", "North Carolina"},
        {"Bismarck", "North Dakota"},
        {"Columbus", "Ohio"},
        {"Oklahoma City", "Oklahoma"},
        {"Salem", "Oregon"},
        {"Harrisburg", "Pennsylvania"},
        {"Providence", "Rhode Island"},
        {"Columbia", "South Carolina"},
        {"Pierre", "South Dakota"},
        {"Nashville", "Tennessee"},
        {"Austin", "Texas"},
        {"Salt Lake City", "Utah"},
        {"Montpelier", "Vermont"},
        {"Richmond", "Virginia"},
        {"Olympia", "Washington"},
        {"Charleston", "West Virginia"},
        {"Madison", "Wisconsin"},
        {"Cheyenne", "Wyoming"},
    };
    for (const auto& [city, state] : stateCapitals) {
        bool found = false;
        for (const LocationRef& place : shipped.gazetteer.locations())
            found |= place->name() == city && place->region() == state;
        EXPECT_TRUE(found) << city << ", " << state;
    }
    // Zones that only remote places keep have a place to make their clocks from.
    const char* const zones[] = {"Pacific/Chatham", "Pacific/Fakaofo", "Asia/Hebron"};
    for (const char* zone : zones) {
        bool found = false;
        for (const LocationRef& place : shipped.gazetteer.locations())
            found |= place->zoneKey() == zone;
        EXPECT_TRUE(found) << zone;
    }
    bool ramallahFound = false;
    for (const LocationRef& place : shipped.gazetteer.locations())
        ramallahFound |= place->name() == "Ramallah" && place->zoneKey() == "Asia/Hebron";
    EXPECT_TRUE(ramallahFound);
}

// A district or a second entry of a city is not listed beside the city itself (each of these lay
// within 3 km of its city, or is a part of it that GeoNames lists as a place of its own).
TEST(ShippedPlaceChoice, NoDistrictsOrSecondEntriesBesideTheirCity) {
    const ShippedGazetteer shipped;
    const struct {
        NamedPlace part;
        const char* city;
    } cases[] = {
        {{"Camayenne", "Guinea"}, "Conakry"},         {{"Islington", "United Kingdom"}, "London"},
        {{"Archway", "United Kingdom"}, "London"},    {{"Neihu", "Taiwan"}, "Taipei"},
        {{"Soweto", "South Africa"}, "Johannesburg"}, {{"Abobo", "Côte d'Ivoire"}, "Abidjan"},
        {{"Masina", "DR Congo"}, "Kinshasa"},         {{"Mestre", "Italy"}, "Venice"},
        {{"Kolpino", "Russia"}, "Saint Petersburg"},  {{"Borivli", "India"}, "Mumbai"},
        {{"Secunderabad", "India"}, "Hyderabad"},     {{"Tongzhou", "China"}, "Beijing"},
        {{"Beibei", "China"}, "Chongqing"},           {{"Dongling", "China"}, "Shenyang"},
        {{"Thiès Nones", "Senegal"}, "Thiès"},        {{"Iligan City", "Philippines"}, "Iligan"},
        {{"Metairie Terrace", "USA"}, "Metairie"},    {{"Gadag-Betageri", "India"}, "Gadag"},
        {{"Katsuta", "Japan"}, "Hitachi-Naka"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(findIn(shipped, c.part.name, c.part.country)) << c.part.name;
        EXPECT_TRUE(findIn(shipped, c.city, c.part.country)) << c.city;
    }
}

// Names as English writes them: its own names for places it has them for, romanised names
// without transliteration marks, Latin-script names with their own letters, Romanian with the
// comma below, and no words of the source left in a name.
TEST(ShippedPlaceChoice, NamesAsEnglishWritesThem) {
    const ShippedGazetteer shipped;
    const NamedPlace present[] = {
        {"Gothenburg", "Sweden"},     {"Aarhus", "Denmark"},        {"Seville", "Spain"},
        {"Antwerp", "Belgium"},       {"Ghent", "Belgium"},         {"Hanover", "Germany"},
        {"Thessaloniki", "Greece"},   {"Patras", "Greece"},         {"Heraklion", "Greece"},
        {"Ulaanbaatar", "Mongolia"},  {"Hyderabad", "India"},       {"Bhopal", "India"},
        {"Ludhiana", "India"},        {"São Paulo", "Brazil"},      {"Zürich", "Switzerland"},
        {"Kraków", "Poland"},         {"Łódź", "Poland"},           {"Iași", "Romania"},
        {"Mianzhu", "China"},         {"Kyain Seikgyi", "Myanmar"}, {"Taher", "Algeria"},
        {"Zhucheng", "China"},        {"Cẩm Phả", "Vietnam"},       {"Laayoune", "Western Sahara"},
        {"Dakhla", "Western Sahara"}, {"Smara", "Western Sahara"},
    };
    for (const NamedPlace& p : present)
        EXPECT_TRUE(findIn(shipped, p.name, p.country)) << p.name;
    const NamedPlace absent[] = {
        {"Ulan Bator", "Mongolia"},   {"Göteborg", "Sweden"},           {"Iaşi", "Romania"},
        {"Hyderābād", "India"},       {"Zhu Cheng City", "China"},      {"Smara", "Morocco"},
        {"Cẩm Phả Mines", "Vietnam"}, {"District of Taher", "Algeria"},
    };
    for (const NamedPlace& p : absent)
        EXPECT_FALSE(findIn(shipped, p.name, p.country)) << p.name;
    // No macrons or dots below in the romanised names of India, Iran or Egypt.
    for (const LocationRef& place : shipped.gazetteer.locations()) {
        const QString country = place->country();
        if (country != "India" && country != "Iran" && country != "Egypt") continue;
        const QString decomposed = place->name().normalized(QString::NormalizationForm_D);
        for (QChar ch : decomposed)
            EXPECT_NE(ch.category(), QChar::Mark_NonSpacing) << place->name().toStdString();
    }
}

// The main airport is the one a traveller to the place flies to, across a border where that is
// so; the weather station lies near the place (published airport codes).
TEST(ShippedPlaceChoice, MainAirportsAndNearbyStations) {
    const ShippedGazetteer shipped;
    const struct {
        NamedPlace place;
        const char* airport;
        const char* station;
    } cases[] = {
        {{"Hiroshima", "Japan"}, "HIJ", "RJOA"},
        {{"San José", "Costa Rica"}, "SJO", "MROC"},
        {{"Incheon", "South Korea"}, "ICN", "RKSI"},
        {{"Georgetown", "Guyana"}, "GEO", "SYCJ"},
        {{"Basel", "Switzerland"}, "BSL", "LFSB"},
        {{"Freiburg", "Germany"}, "BSL", nullptr},
        // Ponta Grossa's station is 167 km inland, Borg El Arab's 71 km away: no station.
        {{"Paranaguá", "Brazil"}, nullptr, ""},
        {{"Idku", "Egypt"}, nullptr, ""},
    };
    for (const auto& c : cases) {
        const LocationRef place = findIn(shipped, c.place.name, c.place.country);
        ASSERT_TRUE(place) << c.place.name;
        if (c.airport) {
            EXPECT_EQ(place->airport(), c.airport) << c.place.name;
        }
        if (c.station) {
            EXPECT_EQ(place->weather(), c.station) << c.place.name;
        }
    }
}

// Every country with places has one national capital, marked "Capital"; the other names a user
// types for a place are in its "OtherNames", separated by "; ".
TEST(ShippedPlaceChoice, CapitalsMarkedAndOtherNamesGiven) {
    const ShippedGazetteer shipped;
    QString error;
    const auto core = plist::readFile(
        QStringLiteral(QUORVANE_SOURCE_RESOURCES "/com.lomarvik.locations.core.plist"), &error);
    ASSERT_TRUE(core) << error.toStdString();
    const QHash<QString, LocationRef> places = placesByKey(shipped.gazetteer);
    QHash<QString, int> capitals;
    QHash<QString, QStringList> otherNames;
    for (const QVariant& value : core->toMap().value("LocationItems").toList()) {
        const QVariantMap item = value.toMap();
        const LocationRef place = places.value(item.value("LocationID").toString());
        ASSERT_TRUE(place);
        if (item.contains("Capital")) {
            EXPECT_EQ(item.value("Capital").toString(), "1");
            ++capitals[place->country()];
        }
        otherNames.insert(nameAndCountry(*place), item.value("OtherNames").toString().split("; "));
    }
    // Tokelau has no capital; Palestine's and Western Sahara's are disputed.
    const QStringList without{"Antarctica", "Palestine", "Tokelau", "Western Sahara"};
    for (const LocationRef& place : shipped.gazetteer.locations()) {
        const QString country = place->country();
        if (!without.contains(country)) {
            EXPECT_EQ(capitals.value(country), 1) << country.toStdString();
        }
    }
    const struct {
        const char* place;
        const char* other;
    } cases[] = {
        {"Mumbai, India", "Bombay"},    {"Ho Chi Minh City, Vietnam", "Saigon"},
        {"Munich, Germany", "München"}, {"The Hague, Netherlands", "Den Haag"},
        {"Kyiv, Ukraine", "Kiev"},      {"Gothenburg, Sweden", "Göteborg"},
        {"Seville, Spain", "Sevilla"},  {"Cologne, Germany", "Köln"},
        {"Yangon, Myanmar", "Rangoon"}, {"Ulaanbaatar, Mongolia", "Ulan Bator"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(
            otherNames.value(QString::fromUtf8(c.place)).contains(QString::fromUtf8(c.other)))
            << c.place;
}
