/*
 * Throws truncated, random, scrambled and spliced input at the two report readers and the time
 * parser. Each report goes through readBoth, which hands the bytes to parseXmlReport and their
 * ASCII text to parseRawReport, once for each temperature unit. Exact values are not compared
 * here: a reader must either give a report that keeps a few basic rules or refuse with a reason.
 * The time patterns get random texts of their own, and what they accept must give a finite
 * instant.
 */
#include "weather/PercentDate.h"
#include "weather/ReportText.h"
#include "weather/WeatherReport.h"

#include "ReportFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace qv;

namespace {

// Looks through the eight texts of an observation. The category covers U+0085 as well as the
// characters below U+0020, so a reference such as &#x85; in the XML is caught too.
bool hasControlCharacter(const ObservationTexts& t) {
    for (const QString* text : {&t.station, &t.conditions, &t.temperature, &t.wind, &t.visibility,
                                &t.humidity, &t.dewPoint, &t.pressure})
        for (QChar c : *text)
            if (c.category() == QChar::Other_Control) return true;
    return false;
}

// Whatever a server sends, both readers finish with a defined result.
void readBoth(const QByteArray& bytes) {
    // The XML reader is given the bytes themselves, the raw reader only this text, in which each
    // byte outside ASCII is a question mark.
    const QString text = asciiText(bytes);
    for (bool celsius : {false, true}) {
        QString why;
        if (const auto x = parseXmlReport(bytes, celsius, &why)) {
            if (x->observationWallClock) {
                EXPECT_TRUE(x->observationWallClock->isFinite());
            }
            EXPECT_FALSE(hasControlCharacter(*x));
        } else {
            EXPECT_FALSE(why.isEmpty());
        }
        // A fixed instant is passed instead of the present time, so the result does not depend on
        // when the test runs.
        if (const auto m = parseRawReport(text, celsius, Instant::fromSeconds(1.0), &why)) {
            // An assertion here, because the next line dereferences the instant; a failure leaves
            // readBoth but not the loop that called it.
            ASSERT_TRUE(m->observationInstant);
            EXPECT_TRUE(m->observationInstant->isFinite());
            EXPECT_FALSE(m->conditions.isEmpty());
        } else {
            EXPECT_FALSE(why.isEmpty());
        }
    }
}

TEST(ReportFuzz, EveryPrefixOfBothFixtures) {
    for (const char* name : {"KJFK.xml", "LSZH.TXT"}) {
        const QByteArray whole = fixtureBytes(name);
        ASSERT_FALSE(whole.isEmpty()) << name;
        // Both ends are included: the empty report at 0 and the whole fixture at its size.
        for (qsizetype n = 0; n <= whole.size(); ++n)
            readBoth(whole.left(n));
    }
}

TEST(ReportFuzz, RandomBytesAndMutatedFixtures) {
    // The fixed seed gives the same sequence on every run with the same standard library, so a
    // failing round can be repeated.
    std::mt19937 random(20261218);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 300; ++round) {
        QByteArray noise(std::uniform_int_distribution<int>(0, 400)(random), '\0');
        for (char& c : noise)
            c = static_cast<char>(byte(random));
        readBoth(noise);
    }
    // Labels and tags kept, the bytes around them scrambled.
    for (const char* name : {"KJFK.xml", "LSZH.TXT"}) {
        const QByteArray whole = fixtureBytes(name);
        // The distribution includes both bounds, so the last index is size - 1; whole.size() would
        // lie past the end.
        std::uniform_int_distribution<qsizetype> at(0, whole.size() - 1);
        for (int round = 0; round < 300; ++round) {
            QByteArray mutated = whole;
            // Eight single bytes are overwritten and the length stays. Positions can repeat, so
            // fewer than eight may differ from the fixture.
            for (int k = 0; k < 8; ++k)
                mutated[at(random)] = static_cast<char>(byte(random));
            readBoth(mutated);
        }
    }
    // Pieces of markup spliced into the XML report: entities, sections, declarations, nesting.
    const QByteArray pieces[] = {"&amp;",
                                 "&#0;",
                                 "&#x85;",
                                 "&bogus;",
                                 "<![CDATA[",
                                 "]]>",
                                 "<",
                                 "</temp_f>",
                                 "<temp_f>",
                                 "<!--",
                                 "-->",
                                 "<?xml version=\"1.0\" "
                                 "encoding=\"UTF-16\"?>",
                                 "<!DOCTYPE x [<!ENTITY e \"&e;\">]>",
                                 "&e;",
                                 "\xff\xfe",
                                 "\xc3",
                                 "\x01"};
    const QByteArray whole = fixtureBytes("KJFK.xml");
    // Here the size itself is a valid position, since a piece may also be inserted after the last
    // byte.
    std::uniform_int_distribution<qsizetype> at(0, whole.size());
    std::uniform_int_distribution<int> piece(0, int(std::size(pieces)) - 1);
    for (int round = 0; round < 300; ++round) {
        QByteArray mutated = whole;
        // Each insertion works on the result of the one before, so a later piece can split an
        // earlier one or nest in it.
        for (int k = 0; k < 3; ++k)
            mutated.insert(std::min(at(random), mutated.size()), pieces[piece(random)]);
        readBoth(mutated);
    }
}

TEST(ReportFuzz, PercentPatternsOnRandomTexts) {
    std::mt19937 random(7);
    // Digits, separators and the letters of Fri, Dec and UTC, so that random texts can match more
    // of a pattern than arbitrary bytes would.
    const QByteArray alphabet = "0123456789 .,:%-+FriDecUTCab";
    std::uniform_int_distribution<int> pick(0, int(alphabet.size()) - 1);
    for (int round = 0; round < 2000; ++round) {
        QString text;
        for (int n = std::uniform_int_distribution<int>(0, 40)(random); n > 0; --n)
            text += QChar(alphabet[pick(random)]);
        for (const char* pattern : {kXmlObservationTimePattern, kMetarObservationTimePattern}) {
            const auto t = parsePercentDate(QLatin1String(pattern), text);
            if (t) {
                EXPECT_TRUE(std::isfinite(instantForCivil(*t).seconds));
            }
        }
    }
}

} // namespace
