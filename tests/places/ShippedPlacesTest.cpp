#include "ShippedGazetteer.h"

#include <gtest/gtest.h>

using namespace qv;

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
        {"İstanbul", "Turkey", "IST", "LTFM"},
        {"Oslo", "Norway", "OSL", "ENGM"},
        {"Zürich", "Switzerland", "ZRH", "LSZH"},
        {"Madrid", "Spain", "MAD", "LEMD"},
        {"Seoul", "South Korea", "ICN", "RKSI"},
        {"Dhaka", "Bangladesh", "DAC", "VGHS"},
        {"Pristina", "Kosovo", "PRN", "BKPR"},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        const LocationRef place = shipped.find(name, QString::fromUtf8(c.country));
        ASSERT_TRUE(place) << c.name << ", " << c.country;
        EXPECT_EQ(place->airport(), c.airport) << c.name;
        EXPECT_EQ(place->weather(), c.station) << c.name;
    }
}
