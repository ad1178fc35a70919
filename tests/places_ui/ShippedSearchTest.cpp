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
        {"xian", "1790630"},                 // Xi’an, China
        {"xi'an", "1790630"},                // Xi’an, China
        {"xi’an", "1790630"},                // Xi’an, China
        {"ndjamena", "2427123"},             // N'Djamena, Chad
        {"nukualofa", "4032402"},            // Nuku‘alofa, Tonga
        {"taif", "107968"},                  // Ta’if, Saudi Arabia
        {"tolyatti", "482283"},              // Tol’yatti, Russia
        {"saint john's antigua", "3576022"}, // Saint John’s, Antigua and Barbuda
        // Punctuation between the words, as the list itself writes them.
        {"london,", "London, United Kingdom"},
        {"london, england", "London, United Kingdom"},
        {"new york, ny", "New York City, USA"},
        {"san-jose", "San Jose, USA"},
        // A country typed whole: its capital, not a larger place or a name that begins with
        // the word.
        {"usa", "Washington, USA"},
        {"india", "New Delhi, India"},
        {"china", "Beijing, China"},
        // A name holding every word beats one that only begins with the first.
        {"ha long", "1580410"}, // Hạ Long, Vietnam
        {"dalat", "1584071"},   // Đà Lạt, Vietnam, not N'dalatando
        // The names an English-speaking user knows.
        {"kyiv", "703448"},     // Kyiv, Ukraine
        {"cologne", "2886242"}, // Cologne, Germany
        {"osaka", "1853909"},   // Osaka, Japan
        {"nagoya", "1856057"},
        {"geneva", "2660646"},
        // Other names: local ones, English ones of a place the file names otherwise, and former
        // ones still in use; found after a place whose own name answers alike.
        {"münchen", "Munich, Germany"},
        {"munchen", "Munich, Germany"},
        {"den haag", "The Hague, Netherlands"},
        {"gothenburg", "Gothenburg, Sweden"},
        {"göteborg", "Gothenburg, Sweden"},
        {"seville", "Seville, Spain"},
        {"sevilla", "Seville, Spain"},
        {"bombay", "Mumbai, India"},
        {"saigon", "Ho Chi Minh City, Vietnam"},
        {"peking", "Beijing, China"},
        {"calcutta", "Kolkata, India"},
        {"koln", "Cologne, Germany"},
        {"ulan bator", "Ulaanbaatar, Mongolia"},
        {"milano", "Milan, Italy"},
        {"venezia", "Venice, Italy"},
        {"beograd", "Belgrade, Serbia"},
        {"benares", "Varanasi, India"},
        {"alma-ata", "Almaty, Kazakhstan"},
        // Before a place whose region has the name.
        {"kiev", "Kyiv, Ukraine"},
        {"kyiv", "Kyiv, Ukraine"},
        // "st", "st." and "saint" are one word; of equal names the larger place.
        {"st petersburg", "Saint Petersburg, Russia"},
        {"st. petersburg", "Saint Petersburg, Russia"},
        {"saint petersburg", "Saint Petersburg, Russia"},
        {"st petersburg fl", "St. Petersburg, USA"},
        {"saint petersburg florida", "St. Petersburg, USA"},
        {"saint john's", "St. John's, Canada"},
        {"ft lauderdale", "Fort Lauderdale, USA"},
        // A country's capital before its larger places.
        {"kuwait", "Kuwait City, Kuwait"},
        {"australia", "Canberra, Australia"},
        {"south africa", "Pretoria, South Africa"},
        {"turkey", "Ankara, Turkey"},
        // The codes written for a country, alone or beside a place.
        {"uk", "London, United Kingdom"},
        {"us", "Washington, USA"},
        {"uae", "Abu Dhabi, United Arab Emirates"},
        {"birmingham uk", "Birmingham, United Kingdom"},
        {"portland us", "Portland, USA"},
        {"london ca", "London, Canada"},
        {"paris fr", "Paris, France"},
        // A code found at the start of a word before one inside a name ("hk" in Tashkent), and
        // other codes alone, the first letters of a name, before the country's places.
        {"hk", "Hong Kong, Hong Kong"},
        {"ca", "Cairo, Egypt"},
        {"be", "Beijing, China"},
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

// Two places a text finds, the one the user means listed above the one that only looks like it.
TEST(ShippedSearch, ThePlaceMeantComesAboveTheOneThatLooksLikeIt) {
    const ShippedGazetteer shipped;
    PlaceSearchModel search;
    search.setSourceModel(shipped.gazetteer.places());
    const struct {
        const char* typed;
        const char* above;
        const char* below;
    } cases[] = {
        {"st petersburg", "Saint Petersburg, Russia", "St. Petersburg, USA"},
        {"kyiv", "Kyiv, Ukraine", "Bila Tserkva, Ukraine"},
        {"kuwait", "Kuwait City, Kuwait", "Al Ahmadi, Kuwait"},
        {"us", "Washington, USA", "New York City, USA"},
        // A match at the start of a word before one only inside another word.
        {"uk", "Kyiv, Ukraine", "Fukuoka, Japan"},
        {"hk", "Tai Po, Hong Kong", "Tashkent, Uzbekistan"},
    };
    for (const auto& c : cases) {
        search.setSearchText(QString::fromUtf8(c.typed));
        int above = -1, below = -1;
        for (int row = 0; row < search.rowCount(); ++row) {
            const QString place = nameAndCountry(*search.placeAt(row));
            if (above < 0 && place == QString::fromUtf8(c.above)) above = row;
            if (below < 0 && place == QString::fromUtf8(c.below)) below = row;
        }
        ASSERT_TRUE(above >= 0 && below >= 0)
            << c.typed << ": " << c.above << " or " << c.below << " not listed";
        EXPECT_LT(above, below) << c.typed;
    }
}

// Typing adds letters: each key's list is what the whole text lists when searched at once,
// including places that a longer word finds only as a code ("d" leaves Berlin out, "de" names
// Germany) or by its written-out form ("st", "ste").
TEST(ShippedSearch, EachLetterTypedListsWhatTheWholeTextLists) {
    const ShippedGazetteer shipped;
    PlaceSearchModel typed, atOnce;
    typed.setSourceModel(shipped.gazetteer.places());
    atOnce.setSourceModel(shipped.gazetteer.places());
    const auto keys = [](const PlaceSearchModel& search) {
        QStringList out;
        for (int row = 0; row < search.rowCount(); ++row)
            out.append(search.placeAt(row)->key());
        return out.join(u' ').toStdString();
    };
    for (const char* text : {"de", "berlin de", "new york ny", "uk", "usa", "ste foy", "st louis",
                             "mt fuji", "ft worth", "san jose ca", "nyc", "fr"}) {
        const QString whole = QString::fromUtf8(text);
        for (qsizetype n = 1; n <= whole.size(); ++n) {
            typed.setSearchText(whole.first(n));
            atOnce.setSearchText(QString());
            atOnce.setSearchText(whole.first(n));
            ASSERT_EQ(keys(typed), keys(atOnce)) << whole.first(n).toStdString();
        }
        typed.setSearchText(QString());
    }
}
