#include "places/WordSearch.h"

#include "places/PlacesFixture.h"
#include "places/PlacesModel.h"

#include <gtest/gtest.h>

#include <optional>

using namespace qv;

namespace {

// Places in the order of the core file, largest first, with the other names users type, the
// capitals of their countries, short forms of words in their names, and names of countries and
// codes inside other words.
struct MeantPlaces : PlacesFixture {
    MeantPlaces() {
        const char* const kZones[][2] = {
            {"Europe/Moscow", "Russia"},
            {"America/New_York", "USA"},
            {"Europe/London", "United Kingdom"},
            {"Asia/Kolkata", "India"},
            {"Asia/Ho_Chi_Minh", "Vietnam"},
            {"Europe/Kyiv", "Ukraine"},
            {"Asia/Tashkent", "Uzbekistan"},
            {"Asia/Hong_Kong", "Hong Kong"},
            {"Asia/Tokyo", "Japan"},
            {"Europe/Berlin", "Germany"},
            {"Europe/Amsterdam", "Netherlands"},
            {"Europe/Stockholm", "Sweden"},
            {"Asia/Kuwait", "Kuwait"},
            {"America/Chicago", "USA"},
            {"America/Toronto", "Canada"},
        };
        for (const auto& z : kZones)
            zones.append(zone(z[0], "+00:00", "", "", "", z[1]));
        add("1", "Saint Petersburg", "Europe/Moscow", "St.-Petersburg", "LED");
        add("2", "New York City", "America/New_York", "New York", "JFK");
        add("3", "London", "Europe/London", "England", "LHR", nullptr, true);
        add("4", "Mumbai", "Asia/Kolkata", "Maharashtra", "BOM", "Bombay");
        add("5", "Ho Chi Minh City", "Asia/Ho_Chi_Minh", "Ho Chi Minh", "SGN", "Saigon");
        add("6", "Kyiv", "Europe/Kyiv", "Kyiv City", "KBP", "Kiev", true);
        add("7", "Tashkent", "Asia/Tashkent", "Tashkent", "TAS", nullptr, true);
        add("8", "Hong Kong", "Asia/Hong_Kong", "Hong Kong", "HKG");
        add("9", "Fukuoka", "Asia/Tokyo", "Fukuoka", "FUK");
        add("10", "Munich", "Europe/Berlin", "Bavaria", "MUC", "München; Muenchen");
        add("11", "The Hague", "Europe/Amsterdam", "South Holland", "", "Den Haag; 's-Gravenhage");
        add("12", "Göteborg", "Europe/Stockholm", "Västra Götaland", "GOT", "Gothenburg");
        add("13", "Al Aḩmadī", "Asia/Kuwait", "Al Aḩmadī", "KWI");
        add("14", "Washington", "America/New_York", "Washington, D.C.", "DCA", nullptr, true);
        add("15", "Kuwait City", "Asia/Kuwait", "Al Asimah", "KWI", nullptr, true);
        add("16", "Fort Worth", "America/Chicago", "Texas", "");
        add("17", "Bila Tserkva", "Europe/Kyiv", "Kiev", "");
        add("18", "St. Petersburg", "America/New_York", "Florida", "TPA");
        add("19", "Ukhta", "Europe/Moscow", "Komi", "UCT");
        add("20", "Mt. Pleasant", "America/New_York", "South Carolina", "");
        add("21", "Sainte-Foy", "America/Toronto", "Quebec", "");
        add("22", "Bombay Beach", "America/New_York", "California", "");
        writeResources();
        open();
    }
    void add(const char* id, const char* city, const char* zoneId, const char* region,
             const char* airport, const char* otherNames = nullptr, bool capital = false) {
        QVariantMap p = place(id, QString::fromUtf8(city), zoneId, QString::fromUtf8(region));
        p["Airport"] = airport;
        if (otherNames) p["OtherNames"] = QString::fromUtf8(otherNames);
        if (capital) p["Capital"] = "1";
        corePlaces.append(p);
    }
};

// The row of a place among those a search lists; none when it is not listed.
std::optional<int> rowOf(const PlaceSearchModel& search, const char* id) {
    for (int row = 0; row < search.rowCount(); ++row)
        if (search.placeAt(row)->key() == QLatin1String(id)) return row;
    return std::nullopt;
}

} // namespace

// What a user types, and the place the user means, which must come first.
TEST(PlaceMeant, ComesFirst) {
    const MeantPlaces places;
    PlaceSearchModel search;
    search.setSourceModel(places.gazetteer->places());
    const struct {
        const char* typed;
        const char* first;
    } cases[] = {
        // Other names: local, English and former ones.
        {"münchen", "10"},
        {"munchen", "10"},
        {"den haag", "11"},
        {"gravenhage", "11"},
        {"gothenburg", "12"},
        {"bombay", "4"},
        {"saigon", "5"},
        {"kiev", "6"},
        // Short forms of a name's words are the same word; the larger place first.
        {"st petersburg", "1"},
        {"st. petersburg", "1"},
        {"saint petersburg", "1"},
        {"st petersburg florida", "18"},
        {"saint petersburg, florida", "18"},
        {"ft worth", "16"},
        {"fort worth", "16"},
        {"mount pleasant", "20"},
        {"mt pleasant", "20"},
        {"ste foy", "21"},
        {"sainte-foy", "21"},
        // A country typed whole, by its name or the code written for it: its capital first,
        // before larger places.
        {"kuwait", "15"},
        {"usa", "14"},
        {"united kingdom", "3"},
        {"uk", "3"},
        {"us", "14"},
        {"hk", "8"},
        {"london uk", "3"},
        {"york us", "2"},
        {"munich de", "10"},
        // Other codes alone are more often a name's first letters: Germany's places come after.
        {"de", "11"},
        // Unchanged: a name equal to the text, an airport's code.
        {"tashkent", "7"},
        {"london", "3"},
        {"kwi", "13"},
    };
    for (const auto& c : cases) {
        search.setSearchText(QString::fromUtf8(c.typed));
        const LocationRef first = search.placeAt(0);
        ASSERT_TRUE(first) << c.typed << " found nothing";
        EXPECT_EQ(first->key(), QLatin1String(c.first))
            << c.typed << ": " << first->name().toStdString() << " came first";
    }
}

// Two places a text finds, the first listed above the second.
TEST(PlaceMeant, RanksAboveWhatOnlyLooksLikeIt) {
    const MeantPlaces places;
    PlaceSearchModel search;
    search.setSourceModel(places.gazetteer->places());
    const struct {
        const char* typed;
        const char* above;
        const char* below;
    } cases[] = {
        // A name found by another name before a place found by its region, and before a larger
        // place whose own name only begins with it.
        {"kiev", "6", "17"},
        {"bombay", "4", "22"},
        // Equal matches, the larger first.
        {"st petersburg", "1", "18"},
        {"saint petersburg", "1", "18"},
        // The capital before the country's larger places.
        {"kuwait", "15", "13"},
        {"us", "14", "2"},
        // A word that begins a word, or a code, before one only inside another word.
        {"uk", "19", "9"},
        {"uk", "3", "9"},
        {"hk", "8", "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        search.setSearchText(QString::fromUtf8(c.typed));
        const std::optional<int> above = rowOf(search, c.above), below = rowOf(search, c.below);
        ASSERT_TRUE(above && below) << c.above << " or " << c.below << " not listed";
        EXPECT_LT(*above, *below);
    }
}
