/*
 * Tests the two steps behind an update answer without any network: reading a version out of a
 * property list's bytes, and ordering two versions. Both are plain functions driven by tables of
 * cases.
 */
#include "app/VersionDocument.h"
#include "platform/PropertyList.h"

#include <gtest/gtest.h>

using namespace qv;

TEST(VersionDocument, VersionsCompareAsNumbersPartByPart) {
    struct Case {
        const char *a, *b;
        int want;
    } const cases[] = {
        {"1.10", "1.9", 1}, {"1.9", "1.10", -1}, {"2.0", "2", 0},   {"2.0.0", "2", 0},
        {"2.0.1", "2", 1},  {"0.9.9", "1", -1},  {"10", "9.99", 1}, {"1.0.0", "1.0.0", 0},
    };
    // Parts compare as numbers: 1.10 against 1.9 gives 1 since 10 > 9. Missing parts count as
    // zero, so 2.0.0 equals 2 while 2.0.1 is greater.
    for (const Case& c : cases)
        EXPECT_EQ(compareVersions(c.a, c.b), c.want) << c.a << " vs " << c.b;
}

TEST(VersionDocument, OnlyADictionaryNamingAPlainVersionIsRead) {
    const QByteArray good = plist::toXml(QVariantMap{{"CFBundleShortVersionString", "1.4.2"}});
    const QByteArray padded = plist::toXml(QVariantMap{{"CFBundleShortVersionString", " 3.0 "}});
    // Blanks around a version are trimmed. Refused are a list, another key, a number in place of
    // text, markup, an empty part, eleven parts, and a part of eleven digits.
    struct Case {
        QByteArray bytes;
        const char* want; // nullptr: refused with a reason
    } const cases[] = {
        {good, "1.4.2"},
        {padded, "3.0"},
        {"", nullptr},
        {"<html><body>Not found</body></html>", nullptr},
        {"\x00\xff\xfe garbage", nullptr},
        {plist::toXml(QVariantList{"1.4.2"}), nullptr},
        {plist::toXml(QVariantMap{{"Version", "1.4.2"}}), nullptr},
        {plist::toXml(QVariantMap{{"CFBundleShortVersionString", qint64(2)}}), nullptr},
        {plist::toXml(QVariantMap{{"CFBundleShortVersionString", "1.4<b>2</b>"}}), nullptr},
        {plist::toXml(QVariantMap{{"CFBundleShortVersionString", "1..2"}}), nullptr},
        {plist::toXml(QVariantMap{{"CFBundleShortVersionString", "1.2.3.4.5.6.7.8.9.10.11"}}),
         nullptr},
        {plist::toXml(QVariantMap{{"CFBundleShortVersionString", "12345678901"}}), nullptr},
    };
    for (const Case& c : cases) {
        QString why;
        const std::optional<QString> got = parseVersionDocument(c.bytes, &why);
        if (c.want) {
            EXPECT_EQ(got, QString(c.want));
        } else {
            // A refusal must also fill in the reason.
            EXPECT_FALSE(got) << c.bytes.toStdString();
            EXPECT_FALSE(why.isEmpty());
        }
    }
}
