/*
 * Checks that changes reach the disk without a regular quit. For each kind of change, a forked
 * child starts the store and panes, makes the change and runs its event loop, while the parent
 * watches the files. The parent kills the child once the change is on disk, then makes a fresh
 * start over the same files and looks for the change there. Parent and child share only those
 * files and a pipe that carries one byte.
 */
#include "PlacesFixture.h"

#include "alarms/AlarmsPane.h"
#include "distance/DistancePane.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"
#include "schedules/ScheduleRowsModel.h"
#include "schedules/SchedulesPane.h"
#include "weather/WeatherPane.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qv;

namespace {

// A start of the program's store and list panes over the fixture's files and the standard
// settings, every pane prepared as at launch.
struct Start {
    // The comma expression reloads the settings before the gazetteer is built, and so before any
    // pane is made over them.
    explicit Start(const PlacesFixture& f)
        : gazetteer((UserDefaults::standard().reload(),
                     Gazetteer::Files{f.installed(), f.resources(), &UserDefaults::standard()})),
          alarms({}, gazetteer), distance(gazetteer), schedules(gazetteer),
          weather(&gazetteer, nullptr, f.resources()) {
        for (PalettePane* pane :
             std::initializer_list<PalettePane*>{&alarms, &distance, &schedules, &weather})
            pane->preparePane();
    }
    // Declared first because members are built in this order and destroyed in reverse: the panes
    // hold on to the gazetteer and must go before it.
    Gazetteer gazetteer;
    AlarmsPane alarms;
    DistancePane distance;
    SchedulesPane schedules;
    WeatherPane weather;
};

// What is on disk, read without writing anything.
struct OnDisk {
    explicit OnDisk(const PlacesFixture& f) {
        // A file that can't be read, or whose root is no dictionary, gives an empty map, so the
        // lists taken from it are empty too.
        const auto read = [](const QString& path) {
            const auto root = plist::readFile(path);
            return root ? root->toMap() : QVariantMap();
        };
        settings = read(UserDefaults::standardPath());
        for (const QVariant& item : read(f.installed() + "/com.lomarvik.locations.core.plist")
                                        .value("LocationItems")
                                        .toList())
            core << item.toMap().value("City").toString();
        for (const QVariant& item : read(f.installed() + "/com.lomarvik.locations.user.plist")
                                        .value("LocationItems")
                                        .toList())
            user << item.toMap().value("City").toString();
    }
    QVariantList list(const char* key) const { return settings.value(key).toList(); }
    QVariantMap settings;
    QStringList core, user;
};

// Makes `change` in a forked copy of the test that then runs its event loop, as the program
// does, and kills that copy with SIGKILL as soon as `written` holds for what is on disk (or
// after a deadline no sound run comes near). False when the copy did not make the change.
bool changeThenKill(const PlacesFixture& f, const std::function<void(Start&)>& change,
                    const std::function<bool(const OnDisk&)>& written) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return false;
    // The child gets its own copy of the test's memory, so nothing it changes there is seen by the
    // parent. Only what it writes to disk can reach the next start.
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        ::close(pipeEnds[0]);
        // Made in the child, so the objects that write the change out belong to the event loop
        // below. The loop has no end, so this object's destructor never runs and can't do the
        // saving.
        Start start(f);
        change(start);
        const char done = 'x';
        // Leaves at once, without the exit handlers and static destructors copied from the test
        // program.
        if (::write(pipeEnds[1], &done, 1) != 1) ::_exit(1);
        for (;;)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    ::close(pipeEnds[1]);
    pollfd ready{pipeEnds[0], POLLIN, 0};
    char done = 0;
    // Waits up to 30 seconds for the child's byte. If the child dies first, the pipe has no writer
    // left, so the read returns 0 and the change counts as not made.
    const bool changed = ::poll(&ready, 1, 30000) == 1 && ::read(pipeEnds[0], &done, 1) == 1;
    ::close(pipeEnds[0]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Reads the files anew about every 20 milliseconds, and not at all if the change was never
    // made.
    while (changed && !written(OnDisk(f)) && std::chrono::steady_clock::now() < deadline)
        QThread::msleep(20);
    ::kill(child, SIGKILL);
    // Waiting for the child makes sure it is gone before the caller opens the same files.
    int status = 0;
    ::waitpid(child, &status, 0);
    // Still true when the deadline passed without the change on disk. The caller's check on the
    // next start is what fails then.
    return changed;
}

} // namespace

// Each kind of change reaches the disk soon after it is made, without a quit: after a kill, the
// next start has it.
TEST(KilledSoonAfterAChange, TheNextStartHasIt) {
    // The change runs in the child, while the written test and the check run in the parent, the
    // first against the raw files and the second against a new start.
    const struct Case {
        const char* what;
        std::function<void(Start&)> change;
        std::function<bool(const OnDisk&)> written;
        std::function<void(Start&)> check;
    } cases[] = {
        {"an alarm added and switched on",
         [](Start& s) {
             s.alarms.gazetteerDidSelectLocation("4515");
             AlarmsModel* m = s.alarms.alarmArrayController();
             m->setData(m->index(0, AlarmsModel::ActiveColumn), Qt::Checked, Qt::CheckStateRole);
         },
         [](const OnDisk& d) {
             return d.list("AlarmsLocations").size() == 1 &&
                    d.list("AlarmsLocations")[0].toMap().value("Active").toBool();
         },
         [](Start& s) {
             // The kill waited for the active flag as well as the row, since adding the alarm and
             // switching it on are two separate changes.
             ASSERT_EQ(s.alarms.alarmArrayController()->rowCount(), 1);
             EXPECT_EQ(s.alarms.alarmArrayController()->rows()[0]->location->key(), "4515");
             EXPECT_TRUE(s.alarms.alarmArrayController()->rows()[0]->active);
         }},
        {"a stop added to the itinerary",
         [](Start& s) { s.distance.gazetteerDidSelectLocation("4515"); },
         [](const OnDisk& d) { return d.list("DistanceLocations").size() == 1; },
         [](Start& s) {
             ASSERT_EQ(s.distance.tripArrayController()->stops().size(), 1);
             EXPECT_EQ(s.distance.tripArrayController()->stops()[0].location->key(), "4515");
         }},
        {"a row added to the schedules",
         [](Start& s) { s.schedules.gazetteerDidSelectLocation("4515"); },
         [](const OnDisk& d) { return d.list("SchedulesLocations").size() == 8; },
         [](Start& s) {
             // The stored list holds the master place, six slots and then the rows, so one added
             // row makes 1 + 6 + 1 = 8 entries.
             ASSERT_EQ(s.schedules.schedulesArrayController()->rowCount(), 1);
             EXPECT_EQ(s.schedules.schedulesArrayController()->rows()[0].location->key(), "4515");
         }},
        {"a weather row added", [](Start& s) { s.weather.gazetteerDidSelectLocation("4515"); },
         [](const OnDisk& d) { return d.list("WeatherLocations") == QVariantList{"4515"}; },
         [](Start& s) {
             ASSERT_EQ(s.weather.wxArrayController()->rowCount(), 1);
             EXPECT_EQ(s.weather.wxArrayController()->rows()[0].location->key(), "4515");
         }},
        {"a place added",
         [](Start& s) {
             // An added place goes to the user file, apart from the installed ones, and the next
             // start finds it under the key U1.
             const LocationRef cabin = GeoLocation::create(&s.gazetteer);
             cabin->setName("Cabin");
             s.gazetteer.addLocation(cabin);
         },
         [](const OnDisk& d) { return d.user.contains("Cabin"); },
         [](Start& s) { EXPECT_EQ(s.gazetteer.locationForKey("U1")->name(), "Cabin"); }},
        {"a place edited",
         [](Start& s) {
             const LocationRef second = s.gazetteer.locationForKey("4515");
             // Setting the name changes the object, and the update call below hands the edited
             // place to the gazetteer. The result is looked for in the core file, where this place
             // came from.
             second->setName("Renamed");
             s.gazetteer.updateLocation(second);
         },
         [](const OnDisk& d) { return d.core.contains("Renamed"); },
         [](Start& s) { EXPECT_EQ(s.gazetteer.locationForKey("4515")->name(), "Renamed"); }},
        {"a place removed",
         [](Start& s) { s.gazetteer.removeLocation(s.gazetteer.locationForKey("6104")); },
         [](const OnDisk& d) { return !d.core.contains("First"); },
         [](Start& s) {
             ASSERT_EQ(s.gazetteer.locations().size(), 1);
             EXPECT_EQ(s.gazetteer.locations()[0]->key(), "4515");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture for each case, so no case finds rows or places left by the one before.
        PlacesFixture f;
        f.corePlaces = {f.place("6104", "First", "ZZ/Earth"),
                        f.place("4515", "Second", "ZZ/Earth")};
        f.writeResources();
        {
            // The inner scope destroys this start before the fork, so the child doesn't inherit a
            // second set of panes over the same files.
            Start first(f); // installs the place files, as a first launch does
        }
        ASSERT_TRUE(changeThenKill(f, c.change, c.written));
        Start next(f);
        c.check(next);
    }
    // The last fixture is gone by now, so the shared settings are read again and don't keep its
    // values for later tests.
    UserDefaults::standard().reload();
}
