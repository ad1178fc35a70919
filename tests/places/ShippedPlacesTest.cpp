#include "ShippedGazetteer.h"

#include <QHash>
#include <gtest/gtest.h>
#include <span>

using namespace qv;

namespace {

struct KeyedPlace {
    const char* key;
    const char* name;
    const char* country;
};

// Each identifier names its place ("Name, Country") in the shipped file.
void expectPlacesOfKeys(const ShippedGazetteer& shipped, std::span<const KeyedPlace> cases) {
    const QHash<QString, LocationRef> places = placesByKey(shipped.gazetteer);
    for (const KeyedPlace& c : cases) {
        const LocationRef place = places.value(c.key);
        ASSERT_TRUE(place) << c.key;
        EXPECT_EQ(nameAndCountry(*place), QString::fromUtf8(c.name) + ", " + c.country) << c.key;
    }
}

} // namespace

// Well-known cities carry the airport code and the METAR station people know them by (published
// codes, not the generator's output), and their country as people say it.
TEST(ShippedPlaces, WellKnownCitiesHaveTheirMainAirportAndAReportingStation) {
    const ShippedGazetteer shipped;
    const struct {
        const char* name;
        const char* country;
        const char* airport;
        const char* station;
    } cases[] = {
        {"Tokyo", "Japan", "HND", "RJTT"},
        {"New York City", "USA", "JFK", "KJFK"},
        {"London", "United Kingdom", "LHR", "EGLL"},
        {"Paris", "France", "CDG", "LFPG"},
        {"Los Angeles", "USA", "LAX", "KLAX"},
        {"San Francisco", "USA", "SFO", "KSFO"},
        {"Atlanta", "USA", "ATL", "KATL"},
        {"Denver", "USA", "DEN", "KDEN"},
        {"Anchorage", "USA", "ANC", "PANC"},
        {"Toronto", "Canada", "YYZ", "CYYZ"},
        {"Moscow", "Russia", "SVO", "UUEE"},
        {"Singapore", "Singapore", "SIN", "WSSS"},
        {"Dubai", "United Arab Emirates", "DXB", "OMDB"},
        {"Johannesburg", "South Africa", "JNB", "FAOR"},
        {"Nairobi", "Kenya", "NBO", "HKJK"},
        {"Kinshasa", "DR Congo", "FIH", "FZAA"},
        {"São Paulo", "Brazil", "GRU", "SBGR"},
        {"Rome", "Italy", "FCO", "LIRF"},
        {"Munich", "Germany", "MUC", "EDDM"},
        {"Prague", "Czechia", "PRG", "LKPR"},
        {"Stockholm", "Sweden", "ARN", "ESSA"},
        {"Bucharest", "Romania", "OTP", "LROP"},
        {"Istanbul", "Turkey", "IST", "LTFM"},
        {"Oslo", "Norway", "OSL", "ENGM"},
        {"Zürich", "Switzerland", "ZRH", "LSZH"},
        {"Madrid", "Spain", "MAD", "LEMD"},
        {"Seoul", "South Korea", "ICN", "RKSI"},
        {"Dhaka", "Bangladesh", "DAC", "VGHS"},
        {"Pristina", "Kosovo", "PRN", "BKPR"},
        {"Khartoum", "Sudan", "KRT", "HSSS"},
        {"Kyiv", "Ukraine", "KBP", "UKBB"},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        const LocationRef place = shipped.find(name, QString::fromUtf8(c.country));
        ASSERT_TRUE(place) << c.name << ", " << c.country;
        EXPECT_EQ(place->airport(), c.airport) << c.name;
        EXPECT_EQ(place->weather(), c.station) << c.name;
    }
}

// Cities go by the names English-speaking users know, under the identifiers they always had,
// so that stored clocks and lists keep their places.
TEST(ShippedPlaces, CitiesHaveTheirEnglishNamesAndKeepTheirIdentifiers) {
    const ShippedGazetteer shipped;
    const KeyedPlace cases[] = {
        {"703448", "Kyiv", "Ukraine"},
        {"1853909", "Osaka", "Japan"},
        {"1856057", "Nagoya", "Japan"},
        {"2886242", "Cologne", "Germany"},
        {"2861650", "Nuremberg", "Germany"},
        {"3173435", "Milan", "Italy"},
        {"2660646", "Geneva", "Switzerland"},
        {"112931", "Tehran", "Iran"},
        {"3703443", "Panama City", "Panama"},
        {"293918", "Petah Tikva", "Israel"},
        {"294751", "Holon", "Israel"},
        {"295514", "Bnei Brak", "Israel"},
        {"293703", "Rishon LeZion", "Israel"},
        {"2218970", "Zawiya", "Libya"},
        {"6104", "New York City", "USA"},
        {"4515", "London", "United Kingdom"},
        {"2933", "Tokyo", "Japan"},
    };
    for (const LocationRef& place : shipped.gazetteer.locations())
        EXPECT_FALSE(place->name().endsWith("-shi") || place->name().endsWith(" Shi"))
            << place->name().toStdString();
    expectPlacesOfKeys(shipped, cases);
}

// The identifiers of an earlier release still name their cities, where GeoNames renumbered,
// moved or renamed them or listed them twice; of a pair listed twice, the larger's stays.
TEST(ShippedPlaces, IdentifiersOfAnEarlierReleaseKeepTheirCities) {
    const KeyedPlace cases[] = {
        {"1915223", "Zhongshan", "China"},        // placed 300 km off in that release
        {"2111149", "Sendai", "Japan"},           // was "Sendai-shi", beside a second Sendai
        {"3516355", "Tampico", "Mexico"},         // beside a second Tampico
        {"1794903", "Shiyan", "China"},           // beside a second Shiyan
        {"1519922", "Kyzylorda", "Kazakhstan"},   // beside Kyzyl-Orda
        {"1863905", "Funabashi", "Japan"},        // GeoNames gave the id to a quarter
        {"1856942", "Mitaka", "Japan"},           // renumbered
        {"128477", "Kashan", "Iran"},             // renumbered
        {"1518543", "Taldykorgan", "Kazakhstan"}, // was "Taldyqorghan", 36 km off
        {"7303944", "Ngerulmud", "Palau"},        // was "Melekeok"
        {"617239", "Tiraspol", "Moldova"},        // was "Tiraspolul"
        {"1180436", "Daska Kalan", "Pakistan"},   // a town GeoNames codes as a section
    };
    expectPlacesOfKeys(ShippedGazetteer(), cases);
}

// A city is listed once, and the parts of a city are not listed beside it.
TEST(ShippedPlaces, NoCityTwiceAndNoPartsOfCities) {
    const ShippedGazetteer shipped;
    const struct {
        const char* name;
        const char* country;
        int count;
    } cases[] = {
        {"Tampico", "Mexico", 1},
        {"Shiyan", "China", 1},
        {"Baia Mare", "Romania", 1},
        {"Sendai", "Japan", 1},
        {"Akita", "Japan", 1},
        {"Navoiy", "Uzbekistan", 1},
        {"Zawiya", "Libya", 1},
        {"Kyzylorda", "Kazakhstan", 1},
        {"Sendai-shi", "Japan", 0},
        {"Akita Shi", "Japan", 0},
        {"Navoiy Shahri", "Uzbekistan", 0},
        {"Az Zāwīyah", "Libya", 0},
        {"Kyzyl-Orda", "Kazakhstan", 0},
        {"Śródmieście", "Poland", 0},
        {"Wola", "Poland", 0},
        {"Borough of Queens", "USA", 0},
        {"Queens", "USA", 0},
        {"Brooklyn", "USA", 0},
        {"The Bronx", "USA", 0},
        {"Staten Island", "USA", 0},
        {"Iztapalapa", "Mexico", 0},
        {"Coyoacán", "Mexico", 0},
        {"Ciudad Lineal", "Spain", 0},
        {"Chamartín", "Spain", 0},
        {"Çankaya", "Turkey", 0},
        {"Kowloon", "Hong Kong", 0},
    };
    for (const auto& c : cases) {
        int count = 0;
        for (const LocationRef& place : shipped.gazetteer.locations())
            count += nameAndCountry(*place) == QString::fromUtf8(c.name) + ", " + c.country;
        EXPECT_EQ(count, c.count) << c.name;
    }
    // Manhattan, Kansas, and Cuauhtémoc, Chihuahua, are cities of their own; the borough of
    // New York and the alcaldía of Mexico City are not.
    for (const LocationRef& place : shipped.gazetteer.locations()) {
        EXPECT_FALSE(place->name() == "Manhattan" && place->region() == "New York");
        EXPECT_FALSE(place->name() == QString::fromUtf8("Cuauhtémoc") &&
                     place->region() == "Mexico City");
    }
}
