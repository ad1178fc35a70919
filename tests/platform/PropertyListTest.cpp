/*
 * Writes property lists with the plist functions and reads them back, in memory through toXml and
 * fromData and on disk through writeFile and readFile. What the writer produces is also given to
 * Qt's own XML reader, so that writer and parser can't merely agree on a shared mistake. Damaged
 * input has to come back as an empty result rather than a partial value. The lookup of a single
 * top-level key is compared with a parse of the whole document.
 */
#include "platform/PropertyList.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace qv;

TEST(PropertyList, EveryTypeRoundTripsThroughXml) {
    QVariantMap root;
    root["text"] = QStringLiteral("Zürich, 0°N");
    root["integer"] = qint64(42);
    root["negative"] = qint64(-7);
    root["real"] = 2.5;
    root["yes"] = true;
    root["no"] = false;
    root["date"] = QDateTime(QDate(2024, 3, 10), QTime(7, 0, 1), Qt::UTC);
    // The length is given because the data starts with a zero byte; without it the array would end
    // there and be empty.
    root["data"] = QByteArray("\x00\x01\xff", 3);
    root["array"] = QVariantList{QStringLiteral("a"), qint64(1), QVariantMap{{"k", "v"}}};
    const auto back = plist::fromData(plist::toXml(root));
    ASSERT_TRUE(back.has_value());
    const QVariantMap m = back->toMap();
    EXPECT_EQ(m["text"].toString(), root["text"].toString());
    EXPECT_EQ(m["integer"].toLongLong(), 42);
    EXPECT_EQ(m["negative"].toLongLong(), -7);
    EXPECT_DOUBLE_EQ(m["real"].toDouble(), 2.5);
    // The type is checked as well, since an integer 1 would also pass toBool().
    EXPECT_EQ(m["yes"].typeId(), QMetaType::Bool);
    EXPECT_TRUE(m["yes"].toBool());
    EXPECT_FALSE(m["no"].toBool());
    EXPECT_EQ(m["date"].toDateTime(), root["date"].toDateTime());
    EXPECT_EQ(m["data"].toByteArray(), root["data"].toByteArray());
    EXPECT_EQ(m["array"].toList().size(), 3);
    EXPECT_EQ(m["array"].toList()[2].toMap()["k"].toString(), "v");
}

// Read back by a standard XML parser: false, with its complaint, when it refuses the document.
bool standardXmlReaderTakes(const QByteArray& xml, QString* complaint) {
    QXmlStreamReader reader(xml);
    // atEnd() also turns true after an error, so the loop ends on a malformed document too.
    while (!reader.atEnd())
        reader.readNext();
    *complaint = reader.errorString();
    return !reader.hasError();
}

TEST(PropertyList, WrittenTextsHoldOnlyWhatXmlAllows) {
    // A control character as a place file may hand it to us, escaped or raw.
    const auto read = plist::fromData("<plist><dict><key>City</key><string>A&#1;B\x07"
                                      "C</string></dict></plist>");
    ASSERT_TRUE(read.has_value());
    // Reading keeps control characters, whether escaped (&#1;) or raw (0x07); they are dropped
    // only on writing.
    ASSERT_EQ(read->toMap()["City"].toString(), QString::fromUtf16(u"A\u0001B\u0007C"));
    QVariantMap root = read->toMap();
    // Tab and newline are legal in XML 1.0, while ESC, NUL and U+FFFF are not, even escaped. The
    // key carries one too, so keys need the same filtering as values.
    root[QString::fromUtf16(u"key\u001b[0m")] =
        QVariantList{QString("tab\tline\n, ") + QChar(0) + "nul, " + QChar(0xFFFF) + "end",
                     QString::fromUtf16(u"Z\u00fcrich")};
    const QByteArray xml = plist::toXml(root);
    QString complaint;
    EXPECT_TRUE(standardXmlReaderTakes(xml, &complaint)) << complaint.toStdString();
    const auto back = plist::fromData(xml);
    ASSERT_TRUE(back.has_value());
    const QVariantMap m = back->toMap();
    EXPECT_EQ(m["City"].toString(), "ABC");
    // Forbidden characters vanish without a substitute: the key loses only its ESC and keeps
    // "[0m".
    EXPECT_EQ(m["key[0m"].toList(), (QVariantList{QString::fromUtf16(u"tab\tline\n, nul, end"),
                                                  QString::fromUtf16(u"Z\u00fcrich")}));
}

TEST(PropertyList, DamagedOrMissingFilesAreReported) {
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(plist::readFile(dir.path() + "/missing.plist", &error));
    EXPECT_FALSE(error.isEmpty());
    // An empty file, a document cut off before the key's value, and bytes that are no XML at all.
    for (const QByteArray& junk :
         {QByteArray(""), QByteArray("<plist><dict><key>a</key>"), QByteArray("\x89PNG garbage")}) {
        QFile f(dir.path() + "/bad.plist");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(junk);
        f.close();
        EXPECT_FALSE(plist::readFile(f.fileName())) << junk.constData();
    }
}

TEST(PropertyList, WriteFailsLoudlyAndLeavesNothingHalfWritten) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/x.plist";
    ASSERT_TRUE(plist::writeFile(path, QVariantMap{{"a", qint64(1)}}));
    QString error;
    // Missing parent folders are not created: the write fails and fills in the error.
    EXPECT_FALSE(plist::writeFile(dir.path() + "/no/such/folder/x.plist", QVariantMap{}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(plist::readFile(path)->toMap()["a"].toLongLong(), 1);
}

TEST(PropertyList, TopLevelValueFromTheFileEnds) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/v.plist";
    // The 500 nested dictionaries, about 25 kB, each hold a Version of 7. A search that ignored
    // nesting would return 7 where 3, "12b" or nothing is expected.
    const QByteArray big =
        "<key>Items</key><array>" +
        QByteArray("<dict><key>Version</key><integer>7</integer></dict>").repeated(500) +
        "</array>";
    struct Case {
        const char* what;
        QByteArray document;
        QVariant found; // invalid: not found from the ends
    } const cases[] = {
        {"last entry",
         "<plist><dict>" + big + "<key>Version</key><integer>3</integer></dict></plist>\n",
         qint64(3)},
        {"first entry, as text",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE plist PUBLIC \"-//x//y\" \"z\">\n<plist "
         "version=\"1.0\">\n<dict>\n\t<key>Version</key>\n\t<string>12b</string>" +
             big + "</dict></plist>",
         QString("12b")},
        {"between others",
         "<plist><dict>" + big +
             "<key>Version</key><integer>3</integer><key>Z</key><true/></dict></plist>",
         QVariant()},
        {"only in a nested dictionary", "<plist><dict>" + big + "</dict></plist>", QVariant()},
        {"after a comment",
         "<plist><dict>" + big + "<key>Version</key><integer>3</integer><!-- --></dict></plist>",
         QVariant()},
    };
    for (const Case& c : cases) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.document);
        f.close();
        const auto value = plist::readTopLevelValue(path, "Version");
        // An empty result counts as an invalid QVariant here. "between others" does hold a
        // top-level 3, yet nothing is expected: the lookup may give up, but must not answer
        // wrongly.
        EXPECT_EQ(value.value_or(QVariant()), c.found) << c.what;
        // Whatever the ends say agrees with the whole document.
        if (value) {
            EXPECT_EQ(plist::readFile(path)->toMap().value("Version"), *value) << c.what;
        }
    }
    // A UTF-8 byte order mark before the root is skipped, and the top-level value need not be a
    // dictionary.
    EXPECT_EQ(plist::fromData("\xEF\xBB\xBF<plist><true/></plist>").value_or(QVariant()),
              QVariant(true));
}
