#include "places/WordSearch.h"

#include "places/PlacesModel.h"
#include "places/ShippedGazetteer.h"

#include <gtest/gtest.h>

using namespace qv;

// What a user types, and the place the user means, which must come first in the list: by name
// and country, or by identifier where the place's name may be spelled otherwise.
TEST(ShippedSearch, ThePlaceMeantComesFirst) {
    const ShippedGazetteer shipped;
    PlaceSearchModel search;
    search.setSourceModel(shipped.gazetteer.places());
    const struct {
        const char* typed;
        const char* first;
    } cases[] = {
        {"tokyo", "Tokyo, Japan"},
        {"new york", "New York City, USA"},
        {"madrid", "Madrid, Spain"},
        {"moscow", "Moscow, Russia"},
        {"london", "London, United Kingdom"},
        {"london england", "London, United Kingdom"},
        {"paris", "Paris, France"},
        {"york", "York, United Kingdom"},
        {"porto", "Porto, Portugal"},
        {"washington", "Washington, USA"},
        {"sydney", "Sydney, Australia"},
        {"birmingham", "Birmingham, United Kingdom"},
        {"frankfurt", "Frankfurt am Main, Germany"},
        {"san francisco", "San Francisco, USA"},
        {"lax", "Los Angeles, USA"},
        {"LHR", "London, United Kingdom"},
        {"cdg", "Paris, France"},
        {"sfo", "San Francisco, USA"},
        {"lodz", "Łódź, Poland"},
        {"bialystok", "Białystok, Poland"},
        {"zurich", "Zürich, Switzerland"},
        {"istanbul", "Istanbul, Turkey"},
        {"sao paulo", "São Paulo, Brazil"},
        {"united kingdom", "London, United Kingdom"},
        {"south korea", "Seoul, South Korea"},
        {"kosovo", "Pristina, Kosovo"},
        // Apostrophes of any kind, typed or not.
        {"xian", "1790630"},         // Xi’an, China
        {"xi'an", "1790630"},        // Xi’an, China
        {"xi’an", "1790630"},        // Xi’an, China
        {"ndjamena", "2427123"},     // N'Djamena, Chad
        {"nukualofa", "4032402"},    // Nuku‘alofa, Tonga
        {"taif", "107968"},          // Ta’if, Saudi Arabia
        {"tolyatti", "482283"},      // Tol’yatti, Russia
        {"saint john's", "3576022"}, // Saint John’s, Antigua and Barbuda
        // Punctuation between the words, as the list itself writes them.
        {"london,", "London, United Kingdom"},
        {"london, england", "London, United Kingdom"},
        {"new york, ny", "New York City, USA"},
        {"san-jose", "San Jose, USA"},
        // A country typed whole: its largest place, not a name that begins with the word.
        {"usa", "New York City, USA"},
        {"india", "Mumbai, India"},
        {"china", "Shanghai, China"},
        // A name holding every word beats one that only begins with the first.
        {"ha long", "1580410"}, // Hạ Long, Vietnam
        {"dalat", "1584071"},   // Đà Lạt, Vietnam, not N'dalatando
        // The names an English-speaking user knows.
        {"kyiv", "703448"},     // Kyiv, Ukraine
        {"cologne", "2886242"}, // Cologne, Germany
        {"osaka", "1853909"},   // Osaka, Japan
        {"nagoya", "1856057"},
        {"geneva", "2660646"},
    };
    for (const auto& c : cases) {
        search.setSearchText(QString::fromUtf8(c.typed));
        const LocationRef first = search.placeAt(0);
        if (!first) {
            ADD_FAILURE() << c.typed << " found nothing";
            continue;
        }
        const QString meant = QString::fromUtf8(c.first);
        EXPECT_TRUE(first->key() == meant || nameAndCountry(*first) == meant)
            << c.typed << ": " << nameAndCountry(*first).toStdString() << " came first";
    }
}
