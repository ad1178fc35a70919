#include "places/WordSearch.h"

#include <gtest/gtest.h>

using namespace qv;

TEST(WordSearch, BlanksAreFoldedAndOnlyU0020SplitsWords) {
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
        {"Łódź", "lodz"},          {"Białystok", "bialystok"},
        {"Tromsø", "tromso"},      {"ØRSTA", "orsta"},
        {"Đà Nẵng", "da nang"},    {"Diyarbakır", "diyarbakir"},
        {"İzmir", "izmir"},        {"Ærøskøbing", "aeroskobing"},
        {"Œuvre", "oeuvre"},       {"Großenhain", "grossenhain"},
        {"Þórshöfn", "thorshofn"}, {"Ðakovo", "dakovo"},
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
