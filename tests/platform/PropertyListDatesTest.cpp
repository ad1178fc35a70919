#include "platform/PropertyList.h"
#include "platform/PropertyListFormats.h"

#include "LibplistBinary.h"

#include <QDateTime>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace qv;

namespace {

QByteArray xmlOf(const QByteArray& date) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "\t<key>When</key>\n\t<date>" +
           date + "</date>\n</dict>\n</plist>\n";
}

// The binary form of a document that is one date, `seconds` after 2001-01-01.
QByteArray binaryDate(double seconds) {
    QByteArray out("bplist00");
    out.append(char(0x33));
    quint64 bits = 0;
    std::memcpy(&bits, &seconds, 8);
    char be[8];
    qToBigEndian(bits, be);
    out.append(be, 8);
    out.append(char(8)); // the offset table: the one object at 8
    QByteArray trailer(32, '\0');
    trailer[6] = 1;   // offsets of one byte
    trailer[7] = 1;   // references of one byte
    trailer[15] = 1;  // one object
    trailer[31] = 17; // the offset table at 17
    return out + trailer;
}

} // namespace

// Every date the program can hold, in 1583 to 9999, is written and read back unchanged, by the
// XML writer and reader, and by the binary reader from the binary form libplist makes of the
// written XML; the written text is the date's own.
TEST(PropertyListDates, EveryHeldDateRoundTripsThroughEachForm) {
    const struct Case {
        QDateTime date;
        const char* text;
    } cases[] = {
        {QDateTime(QDate(1583, 1, 1), QTime(0, 0), Qt::UTC), "1583-01-01T00:00:00Z"},
        {QDateTime(QDate(1901, 12, 13), QTime(20, 45, 51), Qt::UTC), "1901-12-13T20:45:51Z"},
        {QDateTime(QDate(1933, 12, 31), QTime(23, 59, 59), Qt::UTC), "1933-12-31T23:59:59Z"},
        {QDateTime(QDate(1969, 7, 20), QTime(20, 17, 40), Qt::UTC), "1969-07-20T20:17:40Z"},
        {QDateTime(QDate(2069, 1, 19), QTime(3, 14, 8), Qt::UTC), "2069-01-19T03:14:08Z"},
        {QDateTime(QDate(2200, 1, 1), QTime(0, 0), Qt::UTC), "2200-01-01T00:00:00Z"},
        {QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC), "9999-12-31T23:59:59Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QByteArray xml = plist::toXml(QVariantMap{{"When", c.date}});
        EXPECT_TRUE(xml.contains(QByteArray("<date>") + c.text + "</date>")) << xml.toStdString();
        const auto back = plist::fromData(xml);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->toMap().value("When").toDateTime(), c.date);
        const QByteArray binary = libplistBinary(xml);
        ASSERT_FALSE(binary.isEmpty());
        const auto fromBinary = plist::fromData(binary);
        ASSERT_TRUE(fromBinary);
        EXPECT_EQ(fromBinary->toMap().value("When").toDateTime(), c.date);
    }
    // Several dates in one document, among texts that look like them, each in its place.
    const QVariantList list{QDateTime(QDate(2200, 1, 1), QTime(0, 0), Qt::UTC),
                            QStringLiteral("\x01"
                                           "0\x01"),
                            QStringLiteral("<date>"),
                            QDateTime(QDate(1600, 2, 29), QTime(12, 0), Qt::UTC)};
    const auto back = plist::fromData(plist::toXml(QVariantMap{{"List", list}}));
    ASSERT_TRUE(back);
    const QVariantList read = back->toMap().value("List").toList();
    ASSERT_EQ(read.size(), 4);
    EXPECT_EQ(read[0], list[0]);
    EXPECT_EQ(read[1].toString(), "0"); // the marker's characters are not kept in a text
    EXPECT_EQ(read[2], list[2]);
    EXPECT_EQ(read[3], list[3]);
}

// A stored date beyond the years the program holds is refused at the read: the document is not
// taken, rather than the date moved.
TEST(PropertyListDates, ADateBeyondTheHeldYearsIsRefused) {
    for (const QByteArray text : {"1582-12-31T23:59:59Z", "0001-01-01T00:00:00Z",
                                  "10000-01-01T00:00:00Z", "-9999-01-01T00:00:00Z"}) {
        SCOPED_TRACE(text.toStdString());
        QString error;
        EXPECT_FALSE(plist::fromData(xmlOf(text), &error));
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_TRUE(plist::fromData(xmlOf("1583-01-01T00:00:00Z")));

    const double first = double(plist::kFirstDateMs / 1000 - plist::kPlistEpoch);
    const double last = double(plist::kLastDateMs / 1000 - plist::kPlistEpoch);
    EXPECT_TRUE(plist::fromData(binaryDate(first)));
    EXPECT_TRUE(plist::fromData(binaryDate(last)));
    EXPECT_TRUE(plist::fromData(binaryDate(6.3e9))); // 2200, beyond 32 bits
    for (const double seconds :
         {first - 1, last + 1, 1e300, -1e300, std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(seconds);
        QString error;
        EXPECT_FALSE(plist::fromData(binaryDate(seconds), &error));
        EXPECT_EQ(error.contains("a date out of range"), true) << error.toStdString();
    }
}
