#include "places/WordSearch.h"

#include "UiPlaces.h"
#include "places/CountryCodes.h"
#include "places/Gazetteer.h"
#include "places/PlacesModel.h"
#include "places/RegionCodes.h"

#include <gtest/gtest.h>

#include <functional>

using namespace qv;

TEST(WordSearch, BlanksAndPunctuationSplitWordsButOtherSpacesDoNot) {
    const struct {
        QString text;
        QStringList words;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"new york", {"new", "york"}},
        {"   new  york ", {"new", "york"}},
        {"new     york", {"new", "york"}},
        {"\tnew york", {"\tnew", "york"}},
        {QString::fromUtf8("a\u00a0b c"), {QString::fromUtf8("a\u00a0b"), "c"}},
        // Commas, full stops and hyphens count as blanks.
        {"london,", {"london"}},
        {"london, england", {"london", "england"}},
        {"new york,ny", {"new", "york", "ny"}},
        {"san-jose", {"san", "jose"}},
        {"st. louis", {"st", "louis"}},
        {QString::fromUtf8("aix\u2013en\u2010provence"), {"aix", "en", "provence"}},
        {" , . - ", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(searchWords(c.text), c.words) << c.text.toStdString();
}

TEST(WordSearch, FoldingIgnoresCaseAndAccents) {
    EXPECT_EQ(foldForSearch(QString::fromUtf8("Zürich")), foldForSearch("ZURICH"));
    EXPECT_EQ(foldForSearch(QString::fromUtf8("São Paulo")), foldForSearch("sao paulo"));
    EXPECT_EQ(foldForSearch(QString::fromUtf8("Ñandú")), "nandu");
    EXPECT_NE(foldForSearch("Oslo"), foldForSearch("Olso"));
    // Letters whose mark does not come off by decomposition.
    const struct {
        const char* text;
        const char* folded;
    } letters[] = {
        {"Łódź", "lodz"},
        {"Białystok", "bialystok"},
        {"Tromsø", "tromso"},
        {"ØRSTA", "orsta"},
        {"Đà Nẵng", "da nang"},
        {"Diyarbakır", "diyarbakir"},
        {"İzmir", "izmir"},
        {"Ærøskøbing", "aeroskobing"},
        {"Œuvre", "oeuvre"},
        {"Großenhain", "grossenhain"},
        {"Þórshöfn", "thorshofn"},
        {"Ðakovo", "dakovo"},
        // Apostrophes, ayins and hamzas of every kind fall away.
        {"Xi'an", "xian"},
        {"Xi’an", "xian"},
        {"Nuku‘alofa", "nukualofa"},
        {"Karbalāʼ", "karbala"},
        {"Hawaiʻi", "hawaii"},
        {"Ta`if", "taif"},
    };
    for (const auto& c : letters)
        EXPECT_EQ(foldForSearch(QString::fromUtf8(c.text)), QString::fromUtf8(c.folded)) << c.text;
}

TEST(WordSearch, LikePatterns) {
    const struct {
        const char* text;
        const char* pattern;
        bool match;
    } cases[] = {
        {"KJFK", "????", true},   {"kjfk", "????", true},        {"JFK", "????", false},
        {"KJFKX", "????", false}, {"", "????", false},           {"EGLL", "EG??", true},
        {"EGLL", "eg*", true},    {"EGLL", "*L", true},          {"EGLL", "*X*", false},
        {"", "*", true},          {"\xc3\x89GLL", "EG??", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matchesLikePattern(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)),
                  c.match)
            << c.text << " like " << c.pattern;
}

TEST(WordSearch, RanksByHowTheNameAnswersTheWords) {
    // Each place of a row ranks above the next one for the text typed.
    const struct {
        const char* typed;
        FoldedPlace better, worse;
    } cases[] = {
        // A name equal to the text, or a country equal to it, before a name beginning with it.
        {"xian", {"xian", "shaanxi", "china", "xiy", ""}, {"xianyang", "shaanxi", "china", "", ""}},
        {"usa",
         {"new york city", "new york", "usa", "jfk", "ny"},
         {"usak", "usak", "turkey", "", ""}},
        {"india",
         {"mumbai", "maharashtra", "india", "bom", ""},
         {"indianapolis", "indiana", "usa", "ind", "in"}},
        // A name holding every word in order before one that begins with the first word only.
        {"ha long",
         {"thanh pho ha long", "quang ninh", "vietnam", "", ""},
         {"harbin", "heilongjiang sheng", "china", "hrb", ""}},
        // Unchanged: a name beginning with all the words before one holding them.
        {"new york",
         {"new york city", "new york", "usa", "", "ny"},
         {"west new york", "new jersey", "usa", "", "nj"}},
        // Unchanged: a name beginning with the first words before words found in any order.
        {"ha long",
         {"harbin", "heilongjiang sheng", "china", "", ""},
         {"longhai", "fujian", "china", "", ""}},
        // A name's words typed together, before a name that holds them.
        {"dalat",
         {"da lat", "lam dong", "vietnam", "dli", ""},
         {"ndalatando", "cuanza norte", "angola", "", ""}},
        // Unchanged: a name equal to the first words, the others naming the region.
        {"london england",
         {"london", "england", "united kingdom", "lhr", ""},
         {"london england town", "x", "y", "", ""}},
        // A word that begins a word of any text before one only inside a name.
        {"uk",
         {"kyiv", "kyiv city", "ukraine", "kbp", ""},
         {"fukuoka", "fukuoka", "japan", "", ""}},
        {"halong",
         {"thanh pho ha long", "quang ninh", "vietnam", "", ""},
         {"bahalong", "x", "y", "", ""}},
        // A country's code typed whole before a name that holds it.
        {"hk",
         {"tuen mun", "tuen mun", "hong kong", "", ""},
         {"tashkent", "tashkent", "uzbekistan", "", ""}},
        // The capital of a country typed whole first, then the country's places.
        {"kuwait",
         {"kuwait city", "al asimah", "kuwait", "kwi", "", {}, true},
         {"al ahmadi", "al ahmadi", "kuwait", "kwi", ""}},
        {"kuwait", {"al ahmadi", "al ahmadi", "kuwait", "", ""}, {"kuwaiti", "x", "y", "", ""}},
        // A name equal to an other name before one that begins with it, after one equal to it.
        {"bombay",
         {"mumbai", "maharashtra", "india", "bom", "", {"bombay"}},
         {"bombay beach", "california", "usa", "", "ca"}},
        {"bombay",
         {"bombay", "x", "y", "", ""},
         {"mumbai", "maharashtra", "india", "bom", "", {"bombay"}}},
        // A name found by another name before one found by its region.
        {"kiev",
         {"kyiv", "kyiv city", "ukraine", "", "", {"kiev"}},
         {"bila tserkva", "kiev", "ukraine", "", ""}},
        // Short forms of words: an equal name, found as written or written out.
        {"st petersburg",
         {"st petersburg", "florida", "usa", "", "fl"},
         {"st petersburg beach", "florida", "usa", "", "fl"}},
        {"saint petersburg",
         {"st petersburg", "florida", "usa", "", "fl"},
         {"saint petersburg heights", "x", "usa", "", ""}},
        {"mt vernon", {"mount vernon", "x", "usa", "", ""}, {"vernon", "montana", "usa", "", "mt"}},
    };
    for (const auto& c : cases) {
        const QStringList words = foldedSearchWords(QString::fromUtf8(c.typed));
        ASSERT_TRUE(c.better.containsAllWords(words)) << c.typed;
        ASSERT_TRUE(c.worse.containsAllWords(words)) << c.typed;
        EXPECT_LT(matchRank(c.better, words), matchRank(c.worse, words))
            << c.typed << ": " << c.better.name.toStdString() << " vs "
            << c.worse.name.toStdString();
    }
}

TEST(WordSearch, ShortFormsOfWordsAreWrittenOutWhole) {
    const struct {
        const char* phrase;
        const char* spelled;
    } cases[] = {
        {"st petersburg", "saint petersburg"},
        {"ste foy", "sainte foy"},
        {"ft worth", "fort worth"},
        {"mt pleasant", "mount pleasant"},
        {"fort st john", "fort saint john"},
        {"stockholm", "stockholm"},
        {"west", "west"},
        {"mtwara st", "mtwara saint"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spelledOut(c.phrase), c.spelled) << c.phrase;
    // Found either way, and still as the letters typed.
    const FoldedPlace saint{"saint louis", "x", "y", "", ""};
    const FoldedPlace st{"st louis", "missouri", "usa", "stl", "mo"};
    for (const char* typed : {"st louis", "st. louis", "saint louis", "sain"})
        EXPECT_TRUE(saint.containsAllWords(foldedSearchWords(typed)) &&
                    st.containsAllWords(foldedSearchWords(typed)))
            << typed;
    EXPECT_TRUE(FoldedPlace({"stockholm", "x", "y", "", ""}).containsAllWords(QStringList{"st"}));
    EXPECT_FALSE(saint.containsAllWords(QStringList{"ste"}));
}

TEST(WordSearch, OtherNamesAndCountryCodesMatchAsTheNameAndCountryDo) {
    const FoldedPlace hague{
        "the hague", "south holland", "netherlands", "", "", {"den haag", "s gravenhage"}};
    for (const char* typed : {"den haag", "denhaag", "haag", "gravenhage", "hague nl"})
        EXPECT_TRUE(hague.containsAllWords(foldedSearchWords(typed))) << typed;
    EXPECT_FALSE(hague.containsAllWords(foldedSearchWords("den haag be")));
    const FoldedPlace london{"london", "england", "united kingdom", "lhr", ""};
    EXPECT_TRUE(london.containsAllWords(foldedSearchWords("london uk")));
    EXPECT_TRUE(london.containsAllWords(foldedSearchWords("London, GB")));
    EXPECT_FALSE(london.containsAllWords(foldedSearchWords("london us")));
    // Codes of the standard, by the names the zone file gives the countries.
    const struct {
        const char* country;
        QStringList codes;
    } cases[] = {
        {"United Kingdom", {"gb", "uk"}},
        {"USA", {"us"}},
        {"Germany", {"de"}},
        {"Côte d'Ivoire", {"ci"}},
        {"Kosovo", {"xk"}},
        {"Hong Kong", {"hk"}},
        {"United Arab Emirates", {"ae", "uae"}},
        {"Earth", {}},
        // Typed as the short forms of "saint" and "mount" instead.
        {"Sao Tome and Principe", {}},
        {"Malta", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(countryCodes(foldedSearchWords(QString::fromUtf8(c.country)).join(u' ')), c.codes)
            << c.country;
    // The codes also written alone for the country.
    EXPECT_EQ(countryShortName("united kingdom"), "uk");
    EXPECT_EQ(countryShortName("usa"), "us");
    EXPECT_EQ(countryShortName("united arab emirates"), "uae");
    EXPECT_EQ(countryShortName("germany"), "");
}

TEST(WordSearch, ARegionCodeMatchesOnlyAsAWholeWordOfItsOwnRegion) {
    const FoldedPlace newYork{"new york city", "new york", "usa", "jfk", "ny"};
    EXPECT_TRUE(newYork.containsAllWords(foldedSearchWords("new york, NY")));
    EXPECT_FALSE(newYork.containsAllWords(foldedSearchWords("new york, NJ")));
    EXPECT_FALSE(newYork.containsAllWords(foldedSearchWords("nyc"))); // the code whole only
    EXPECT_TRUE(newYork.containsAllWords(foldedSearchWords("york"))); // the words as before
    EXPECT_EQ(regionCode("USA", "New York"), "NY");
    EXPECT_EQ(regionCode("USA", "Washington, D.C."), "DC");
    EXPECT_EQ(regionCode("Canada", "Ontario"), "");
    EXPECT_EQ(regionCode("United Kingdom", "New York"), ""); // only the states of the USA
}

namespace {
// The identifiers a search lists, in order.
QStringList listed(const PlaceSearchModel& search) {
    QStringList keys;
    for (int row = 0; row < search.rowCount(); ++row)
        keys << search.placeAt(row)->key();
    return keys;
}
} // namespace

// The folded texts are kept by row: after places come, go and change, a search over every row
// lists what a model made afresh lists.
TEST(WordSearch, RowsThatComeGoAndChangeAreSearchedAsAfresh) {
    UiPlaces places;
    PlacesModel* model = places.gazetteer->places();
    PlaceSearchModel kept;
    kept.setSourceModel(model);
    kept.setSearchText("y"); // every row folded
    const auto made = [&](const char* id, const char* city, const char* region) {
        QVariantMap item = places.place(id, city, "America/New_York", region);
        return GeoLocation::create(places.gazetteer.get(), &item);
    };
    const std::function<void()> changes[] = {
        [&] { model->insert(0, made("10", "Yorkton", "Saskatchewan")); },
        [&] { model->insert(3, made("11", "New Paltz", "New York")); },
        [&] { model->insert(model->rowCount(), made("12", "Zug", "Zug")); },
        [&] { model->removeAt(2); },
        [&] { model->removeAt(0); },
        [&] { places.at("4")->setName("Yorktown"); },
    };
    for (const auto& change : changes) {
        change();
        for (const char* text : {"york", "new", "pa", "z", "n y"}) {
            kept.setSearchText(text);
            PlaceSearchModel afresh;
            afresh.setSourceModel(model);
            afresh.setSearchText(text);
            EXPECT_EQ(listed(kept), listed(afresh)) << text;
        }
    }
}
