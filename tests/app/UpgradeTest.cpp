#include "PlacesFixture.h"

#include "places/PlaceHistory.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

using namespace qv;

namespace {

const QString kCoreName = "com.lomarvik.locations.core.plist";

QVariantList itemsOf(const QString& path) {
    const auto root = plist::readFile(path);
    return root ? root->toMap().value("LocationItems").toList() : QVariantList();
}

QVariantMap itemWithId(const QVariantList& items, const QString& id) {
    for (const QVariant& item : items)
        if (item.toMap().value("LocationID") == id) return item.toMap();
    return {};
}

// The previous release's core file as its user left it: London's airport set to LCY and
// Brooklyn renamed (an edit moves the item to the end, as that release wrote it), Paris removed.
QVariantMap previousReleaseEdited() {
    QVariantMap tree =
        plist::readFile(QStringLiteral(QUORVANE_TEST_DATA "/locations.core.version2.plist"))
            ->toMap();
    QVariantList items = tree.value("LocationItems").toList();
    QVariantList edited;
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        QVariantMap item = items[i].toMap();
        const QString id = item.value("LocationID").toString();
        if (id == "4515") item.insert("Airport", "LCY");
        if (id == "5110302") item.insert("City", "Brooklyn Heights");
        if (id == "4515" || id == "5110302") edited.prepend(item);
        if (id == "4515" || id == "5110302" || id == "2988507") items.removeAt(i);
    }
    tree.insert("LocationItems", items + edited);
    return tree;
}

// Every place identifier the settings hold, by where it is stored.
QStringList storedReferences(const QVariantMap& s) {
    QStringList out;
    const auto fromEntries = [&](const char* key) {
        for (const QVariant& entry : s.value(key).toList())
            out << QString(key) + ":" + entry.toMap().value("Location").toString();
    };
    const auto fromTexts = [&](const char* key) {
        for (const QVariant& id : s.value(key).toList())
            out << QString(key) + ":" + id.toString();
    };
    fromEntries("StripWindowClockItems");
    fromEntries("AlarmsLocations");
    fromEntries("DistanceLocations");
    fromTexts("SchedulesLocations");
    fromTexts("WeatherLocations");
    fromTexts("GazetteerSelectedItems");
    out << "AlmanacLocation:" + s.value("AlmanacLocation").toString();
    out << "MapParameters:" +
               s.value("MapParameters").toMap().value("displayGeoLocation").toString();
    return out;
}

} // namespace

// A user of the previous release: its core file with an edit and a removal, and settings naming
// in every stored list places the current core file no longer ships. After a start of the
// current program and a quit, each reference names the place that took its place, the edits and
// the removal stand, and the log says what became of each.
TEST(PreviousRelease, ItsUserKeepsEveryChoice) {
    PlacesFixture f;
    QDir().mkpath(f.installed());
    ASSERT_TRUE(plist::writeFile(f.installed() + "/" + kCoreName, previousReleaseEdited()));
    // Manhattan, Sendai, Queens and Kowloon are dropped; Brooklyn is dropped but edited; Paris
    // was removed by the user.
    const QDateTime eight(QDate(2001, 1, 1), QTime(8, 0), Qt::UTC);
    UserDefaults& d = *f.defaults;
    d.setObject("StripWindowClockItems", QVariantList{QVariantMap{{"Location", "5125771"}},
                                                      QVariantMap{{"Location", "8555918"}},
                                                      QVariantMap{{"Location", "5110302"}}});
    d.setObject(
        "AlarmsLocations",
        QVariantList{QVariantMap{{"Active", true}, {"Location", "5125771"}, {"LocalTime", eight}}});
    d.setObject("DistanceLocations",
                QVariantList{QVariantMap{{"Break", false}, {"Location", "5133273"}},
                             QVariantMap{{"Break", false}, {"Location", "1819609"}}});
    d.setObject("SchedulesLocations", QVariantList{"5125771", "8555918", "5110302", "4515", "4515",
                                                   "4515", "4515", "1819609"});
    d.setObject("WeatherLocations", QVariantList{"8555918"});
    d.setObject("AlmanacLocation", "1819609");
    d.setObject("MapParameters", QVariantMap{{"displayGeoLocation", "5125771"}});
    d.setObject("GazetteerSelectedItems", QVariantList{"5125771", "2988507", "4515"});

    QProcess program;
    program.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUORVANE_RESOURCES", QStringLiteral(QUORVANE_SOURCE_RESOURCES));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.start(QUORVANE_EXECUTABLE, {});
    ASSERT_TRUE(program.waitForStarted());
    // The panes store what they restored soon after the start: then the start is over.
    const auto alarmPlace = [] {
        const auto s = plist::readFile(UserDefaults::standardPath());
        const QVariantList alarms =
            s ? s->toMap().value("AlarmsLocations").toList() : QVariantList();
        return alarms.isEmpty() ? QString() : alarms[0].toMap().value("Location").toString();
    };
    for (int i = 0; i < 600 && alarmPlace() != "6104"; ++i)
        QThread::msleep(50);
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(20000));
    const QString log = QString::fromUtf8(program.readAll());
    EXPECT_EQ(program.exitCode(), 0) << log.toStdString();

    const QVariantMap s = plist::readFile(UserDefaults::standardPath())->toMap();
    const QStringList want{"StripWindowClockItems:6104",    "StripWindowClockItems:2111149",
                           "StripWindowClockItems:5110302", "AlarmsLocations:6104",
                           "DistanceLocations:6104",        "DistanceLocations:1819729",
                           "SchedulesLocations:6104",       "SchedulesLocations:2111149",
                           "SchedulesLocations:5110302",    "SchedulesLocations:4515",
                           "SchedulesLocations:4515",       "SchedulesLocations:4515",
                           "SchedulesLocations:4515",       "SchedulesLocations:1819729",
                           "WeatherLocations:2111149",      "GazetteerSelectedItems:4515",
                           "GazetteerSelectedItems:6104",   "GazetteerSelectedItems:2988507",
                           "AlmanacLocation:1819729",       "MapParameters:6104"};
    EXPECT_EQ(storedReferences(s), want) << log.toStdString();
    EXPECT_EQ(s.value("AlarmsLocations").toList().value(0).toMap().value("LocalTime"), eight);
    EXPECT_TRUE(s.value("AlarmsLocations").toList().value(0).toMap().value("Active").toBool());

    const QVariantList core = itemsOf(f.installed() + "/" + kCoreName);
    EXPECT_EQ(plist::readFile(f.installed() + "/" + kCoreName)->toMap().value("Version"),
              plist::readFile(QStringLiteral(QUORVANE_SOURCE_RESOURCES "/") + kCoreName)
                  ->toMap()
                  .value("Version"));
    EXPECT_EQ(itemWithId(core, "4515").value("Airport"), "LCY");
    EXPECT_EQ(itemWithId(core, "5110302").value("City"), "Brooklyn Heights");
    EXPECT_TRUE(itemWithId(core, "2988507").isEmpty());
    EXPECT_TRUE(itemWithId(core, "5125771").isEmpty());
    EXPECT_TRUE(itemWithId(core, "0").isEmpty());

    for (const char* line : {"the place 5125771 (Manhattan) is now 6104 (New York City)",
                             "the place 8555918 (Sendai) is now 2111149 (Sendai)",
                             "the place 5133273 (Borough of Queens) is now 6104 (New York City)",
                             "the place 1819609 (Kowloon) is now 1819729"})
        EXPECT_EQ(log.count(QString::fromUtf8(line)), 1) << line << "\n" << log.toStdString();
    EXPECT_FALSE(log.contains("the place 5110302")) << log.toStdString();
}

// An upgrade tells an unedited item by its digest, so the store must write an item it did not
// change back with the very keys and texts it read: every item of the previous release's file,
// written and read again, still has the digest the generator recorded for it.
TEST(PreviousRelease, AnUnchangedItemKeepsItsDigestThroughAWrite) {
    const auto history =
        readPlaceHistory(QStringLiteral(QUORVANE_SOURCE_RESOURCES "/") + kPlaceHistoryFileName);
    ASSERT_TRUE(history);
    const QHash<QString, QString> shipped = history->released.value("2");
    const QString fixture = QStringLiteral(QUORVANE_TEST_DATA "/locations.core.version2.plist");
    TempHome home;
    const QString written = home.path() + "/" + kCoreName;
    ASSERT_TRUE(plist::writeFile(written, *plist::readFile(fixture)));
    for (const QString& path : {fixture, written}) {
        const QVariantList items = itemsOf(path);
        ASSERT_EQ(items.size(), 3500);
        int same = 0;
        for (const QVariant& item : items)
            same += shipped.value(item.toMap().value("LocationID").toString()) ==
                    placeItemDigest(item.toMap());
        EXPECT_EQ(same, 3500) << path.toStdString();
    }
}
