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

    // What each dropped place became, as the shipped history says.
    const auto history =
        readPlaceHistory(QStringLiteral(QUORVANE_SOURCE_RESOURCES "/") + kPlaceHistoryFileName);
    ASSERT_TRUE(history);
    const QString manhattan = history->successors.value("5125771");
    const QString sendai = history->successors.value("8555918");
    const QString queens = history->successors.value("5133273");
    const QString kowloon = history->successors.value("1819609");
    for (const QString& id : {manhattan, sendai, queens, kowloon})
        ASSERT_FALSE(id.isEmpty());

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
    for (int i = 0; i < 600 && alarmPlace() != manhattan; ++i)
        QThread::msleep(50);
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(20000));
    const QString log = QString::fromUtf8(program.readAll());
    EXPECT_EQ(program.exitCode(), 0) << log.toStdString();

    const QVariantList core = itemsOf(f.installed() + "/" + kCoreName);
    // The favourites follow the order of the places; the one of no place comes last.
    const auto rowOf = [&](const QString& id) {
        for (qsizetype i = 0; i < core.size(); ++i)
            if (core[i].toMap().value("LocationID") == id) return i;
        return qsizetype(-1);
    };
    QStringList favourites{manhattan, "4515"};
    if (rowOf("4515") < rowOf(manhattan)) favourites.swapItemsAt(0, 1);
    const QVariantMap s = plist::readFile(UserDefaults::standardPath())->toMap();
    const QStringList want{"StripWindowClockItems:" + manhattan,
                           "StripWindowClockItems:" + sendai,
                           "StripWindowClockItems:5110302",
                           "AlarmsLocations:" + manhattan,
                           "DistanceLocations:" + queens,
                           "DistanceLocations:" + kowloon,
                           "SchedulesLocations:" + manhattan,
                           "SchedulesLocations:" + sendai,
                           "SchedulesLocations:5110302",
                           "SchedulesLocations:4515",
                           "SchedulesLocations:4515",
                           "SchedulesLocations:4515",
                           "SchedulesLocations:4515",
                           "SchedulesLocations:" + kowloon,
                           "WeatherLocations:" + sendai,
                           "GazetteerSelectedItems:" + favourites[0],
                           "GazetteerSelectedItems:" + favourites[1],
                           "GazetteerSelectedItems:2988507",
                           "AlmanacLocation:" + kowloon,
                           "MapParameters:" + manhattan};
    EXPECT_EQ(storedReferences(s), want) << log.toStdString();
    EXPECT_EQ(s.value("AlarmsLocations").toList().value(0).toMap().value("LocalTime"), eight);
    EXPECT_TRUE(s.value("AlarmsLocations").toList().value(0).toMap().value("Active").toBool());

    EXPECT_EQ(plist::readFile(f.installed() + "/" + kCoreName)->toMap().value("Version"),
              plist::readFile(QStringLiteral(QUORVANE_SOURCE_RESOURCES "/") + kCoreName)
                  ->toMap()
                  .value("Version"));
    EXPECT_EQ(itemWithId(core, "4515").value("Airport"), "LCY");
    EXPECT_EQ(itemWithId(core, "5110302").value("City"), "Brooklyn Heights");
    EXPECT_TRUE(itemWithId(core, "2988507").isEmpty());
    EXPECT_TRUE(itemWithId(core, "5125771").isEmpty());
    EXPECT_TRUE(itemWithId(core, "0").isEmpty());

    const struct {
        const char* id;
        const char* name; // as the previous release named it
        QString successor;
    } replaced[] = {{"5125771", "Manhattan", manhattan},
                    {"8555918", "Sendai", sendai},
                    {"5133273", "Borough of Queens", queens},
                    {"1819609", "Kowloon", kowloon}};
    for (const auto& r : replaced) {
        const QString line = QStringLiteral("the place %1 (%2) is now %3 (%4)")
                                 .arg(r.id, r.name, r.successor,
                                      itemWithId(core, r.successor).value("City").toString());
        EXPECT_EQ(log.count(line), 1) << line.toStdString() << "\n" << log.toStdString();
    }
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
