#include "platform/PropertyList.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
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
    root["data"] = QByteArray("\x00\x01\xff", 3);
    root["array"] = QVariantList{QStringLiteral("a"), qint64(1), QVariantMap{{"k", "v"}}};
    const auto back = plist::fromData(plist::toXml(root));
    ASSERT_TRUE(back.has_value());
    const QVariantMap m = back->toMap();
    EXPECT_EQ(m["text"].toString(), root["text"].toString());
    EXPECT_EQ(m["integer"].toLongLong(), 42);
    EXPECT_EQ(m["negative"].toLongLong(), -7);
    EXPECT_DOUBLE_EQ(m["real"].toDouble(), 2.5);
    EXPECT_EQ(m["yes"].typeId(), QMetaType::Bool);
    EXPECT_TRUE(m["yes"].toBool());
    EXPECT_FALSE(m["no"].toBool());
    EXPECT_EQ(m["date"].toDateTime(), root["date"].toDateTime());
    EXPECT_EQ(m["data"].toByteArray(), root["data"].toByteArray());
    EXPECT_EQ(m["array"].toList().size(), 3);
    EXPECT_EQ(m["array"].toList()[2].toMap()["k"].toString(), "v");
}

TEST(PropertyList, DamagedOrMissingFilesAreReported) {
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(plist::readFile(dir.path() + "/missing.plist", &error));
    EXPECT_FALSE(error.isEmpty());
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
    EXPECT_FALSE(plist::writeFile(dir.path() + "/no/such/folder/x.plist", QVariantMap{}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(plist::readFile(path)->toMap()["a"].toLongLong(), 1);
}
