#include "places/WordSearch.h"

#include "places/PlacesModel.h"
#include "places/ShippedGazetteer.h"

#include <gtest/gtest.h>

using namespace qv;

// What a user types, and the place the user means, which must come first in the list.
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
    };
    for (const auto& c : cases) {
        search.setSearchText(QString::fromUtf8(c.typed));
        const LocationRef first = search.placeAt(0);
        ASSERT_TRUE(first) << c.typed;
        EXPECT_EQ(nameAndCountry(*first), QString::fromUtf8(c.first)) << c.typed;
    }
}
