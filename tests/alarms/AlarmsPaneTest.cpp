/*
 * Drives AlarmsPane with hand-picked instants and looks at which alarms ring and what is stored.
 * The fixture notes each alert through the pane's alert hook, and tests call alarmTimerFired
 * themselves instead of waiting for the timer. After startAt, an active alarm rings at the check
 * that finds its minute begun since the row's last check. Storage tests go through the standard
 * UserDefaults: preparePane loads and starts the timer, storePane saves, disposePane saves a
 * prepared pane and stops the timer.
 */
#include "alarms/AlarmsPane.h"

#include "alarms/PlistDate.h"
#include "calendar/CivilCalendar.h"
#include "palette/PanePlaces.h"
#include "palette/PaneSettings.h"
#include "platform/Paths.h"
#include "platform/PropertyList.h"
#include "support/PinnedClock.h"
#include "support/ScopedLocale.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace qv;

namespace {

Instant gmt(int y, int mo, int d, int h, int mi, double s = 0) {
    return instantForCivil(y, mo, d, h, mi, s);
}
// An alarm time: only its hour and minute count, so any day will do.
LocalDate alarmAt(int h, int mi) {
    // The 17.5 seconds must have no effect: a 07:30 alarm in Fixedtown has to ring at 02:00:00 GMT
    // sharp, which it would miss if they counted.
    return localDateForCivil(1999, 12, 31, h, mi, 17.5);
}

// Keep pane as the last member. Members are destroyed in reverse order, so it goes before the
// places it was built on and before the list and callback that its alert hook reaches through
// this.
struct AlarmsPaneTest : ::testing::Test {
    PanePlaces places;
    QStringList alerts; // the message texts of the alerts shown, in order
    // Runs inside the alert hook, after the alert is noted, as events do that arrive while an
    // alert is open. When empty, the alert closes at once.
    std::function<void()> duringAlert;
    std::unique_ptr<AlarmsPane> pane;

    AlarmsPaneTest() { makePane(); }
    // Replaces the pane and its rows, but resets neither the noted alerts nor the stored defaults.
    // The lambda turns a key into "text of" that key, so expected alerts do not hang on the real
    // wording.
    void makePane() {
        pane = std::make_unique<AlarmsPane>([](const QString& key) { return "text of " + key; },
                                            *places.gazetteer);
        pane->setAlertHook([this](const QString& message, const QString& informative) {
            alerts << message + " / " + informative;
            if (duringAlert) duringAlert();
        });
    }
    AlarmRow& row(int i) { return *pane->alarmArrayController()->rows()[i]; }
    // The first check at `first`: every row's last check becomes its place's time then.
    void startAt(Instant first) {
        // One minute back puts the previous check in another GMT minute; within the same minute
        // the call below would check nothing. A first instant of 01:59:59 gives 01:58:59.
        pane->setPreviousTimerDate(first.plusSeconds(-60));
        pane->alarmTimerFired(first);
        alerts.clear();
    }
};

} // namespace

TEST_F(AlarmsPaneTest, RingsOnceWhenThePlacesWallClockReachesTheAlarmMinute) {
    // Fixedtown keeps +05:30: 07:30 there is 02:00 GMT.
    const struct Case {
        const char* name;
        bool active;
        std::vector<Instant> ticks;
        // Tick 0 goes to startAt, so it never appears here. In "every day", ticks 1 and 4 are
        // 07:30:30 local time on 1 and 2 May; ticks 2 and 3, at 08:00:30 and 07:29:30, stay
        // silent.
        QList<int> ringsAt; // indexes into ticks
    } cases[] = {
        {"first tick of the minute",
         true,
         {gmt(2024, 5, 1, 1, 59, 59.6), gmt(2024, 5, 1, 2, 0, 0.4), gmt(2024, 5, 1, 2, 0, 1.4),
          gmt(2024, 5, 1, 2, 1, 0.4)},
         {1}},
        // A check that falls exactly on the alarm's first instant rings then, and only then.
        {"tick exactly on the minute",
         true,
         {gmt(2024, 5, 1, 1, 59, 59), gmt(2024, 5, 1, 2, 0, 0), gmt(2024, 5, 1, 2, 0, 59.9),
          gmt(2024, 5, 1, 2, 1, 0)},
         {1}},
        {"switched off", false, {gmt(2024, 5, 1, 1, 59, 59), gmt(2024, 5, 1, 2, 0, 0.4)}, {}},
        {"every day",
         true,
         {gmt(2024, 5, 1, 1, 59, 30), gmt(2024, 5, 1, 2, 0, 30), gmt(2024, 5, 1, 2, 30, 30),
          gmt(2024, 5, 2, 1, 59, 30), gmt(2024, 5, 2, 2, 0, 30)},
         {1, 4}},
        // A second tick in the same GMT minute checks nothing, even across the alarm's start.
        {"no check within a minute",
         true,
         {gmt(2024, 5, 1, 1, 59, 0.1), gmt(2024, 5, 1, 1, 59, 59.9)},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makePane();
        pane->insertLocation(places.at("F"), alarmAt(7, 30), c.active);
        startAt(c.ticks[0]);
        QList<int> rang;
        for (size_t i = 1; i < c.ticks.size(); ++i) {
            const qsizetype before = alerts.size();
            pane->alarmTimerFired(c.ticks[i]);
            if (alerts.size() > before) rang << int(i);
        }
        EXPECT_EQ(rang, c.ringsAt);
        if (!rang.isEmpty()) {
            EXPECT_EQ(alerts[0], "Fixedtown, Fixedland / text of AlarmInfo");
        }
    }
}

TEST_F(AlarmsPaneTest, TheSkippedHourRingsAtTheFirstCheckAfterTheJump) {
    // Northtown keeps the 2024 rules of America/New_York; python zoneinfo gives 06:59:30 GMT on
    // 10 March as 01:59:30 EST and 07:00:00.5 GMT as 03:00:00.5 EDT.
    const LocationRef north = places.at("N");
    pane->insertLocation(north, alarmAt(2, 0), true);
    pane->insertLocation(north, alarmAt(2, 59), true);
    pane->insertLocation(north, alarmAt(3, 0), true);
    pane->insertLocation(north, alarmAt(3, 1), true);
    pane->insertLocation(north, alarmAt(1, 59), true);
    north->setName("Second");
    startAt(gmt(2024, 3, 10, 6, 59, 30));
    EXPECT_EQ(row(0).previousCheck, localDateForCivil(2024, 3, 10, 1, 59, 30));
    north->setName("First");
    // Half a minute of real time moves the wall clock from 01:59:30 to 03:00:00.5. Comparing these
    // two readings, not just the minute now shown, is what makes 02:00 and 02:59 due.
    pane->alarmTimerFired(gmt(2024, 3, 10, 7, 0, 0.5));
    EXPECT_EQ(row(0).previousCheck, localDateForCivil(2024, 3, 10, 3, 0, 0.5));
    // 02:00, 02:59 and 03:00, in row order; 03:01 waits, 01:59 had rung before.
    EXPECT_EQ(alerts.size(), 3);
    pane->alarmTimerFired(gmt(2024, 3, 10, 7, 1, 0.2));
    EXPECT_EQ(alerts.size(), 4);
}

TEST_F(AlarmsPaneTest, MidnightRingsAfterMidnightWhateverDayTheTimeCarries) {
    // The check must put 00:00 on the day it runs on, here 1 July at 00:00:00.3 local time. On 30
    // June, the day of the last check, 00:00 is long past and would not ring.
    pane->insertLocation(places.at("F"), localDateForCivil(2020, 2, 29, 0, 0, 0), true);
    // 00:00 at +05:30 is 18:30 GMT the day before.
    startAt(gmt(2024, 6, 30, 18, 29, 58));
    pane->alarmTimerFired(gmt(2024, 6, 30, 18, 30, 0.3));
    EXPECT_EQ(alerts.size(), 1);
}

TEST_F(AlarmsPaneTest, AnAlertRunsModallyAndTheNextCheckCoversItsTime) {
    const LocationRef f = places.at("F");
    pane->insertLocation(f, alarmAt(7, 30), true);
    pane->insertLocation(f, alarmAt(7, 31), true);
    startAt(gmt(2024, 5, 1, 1, 59, 59));
    // While the first alert is open the timer keeps firing (the alert's own event loop), as the
    // minutes go by.
    int nested = 0;
    duringAlert = [&] {
        ++nested;
        pane->alarmTimerFired(gmt(2024, 5, 1, 2, 1, 1));
        pane->alarmTimerFired(gmt(2024, 5, 1, 2, 2, 1));
    };
    pane->alarmTimerFired(gmt(2024, 5, 1, 2, 0, 1));
    // A nested check that rang would run the callback again, so a count of 1 shows that both
    // nested calls were turned away.
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(alerts.size(), 1);
    // Still the date of the outer check: the nested calls at 02:01:01 and 02:02:01 leave no trace,
    // which keeps 07:31 due for the next check.
    EXPECT_DOUBLE_EQ(pane->previousTimerDate().seconds, gmt(2024, 5, 1, 2, 0, 1).seconds);
    duringAlert = nullptr;
    // The 07:31 alarm came due while the alert was open.
    pane->alarmTimerFired(gmt(2024, 5, 1, 2, 3, 1));
    EXPECT_EQ(alerts.size(), 2);
    EXPECT_DOUBLE_EQ(pane->previousTimerDate().seconds, gmt(2024, 5, 1, 2, 3, 1).seconds);
}

TEST_F(AlarmsPaneTest, AnEmptyListOnlyMovesThePreviousCheck) {
    pane->setPreviousTimerDate(gmt(2024, 5, 1, 1, 0));
    pane->setPreviousTimerDate(
        Instant::fromSeconds(std::numeric_limits<double>::quiet_NaN())); // ignored
    EXPECT_DOUBLE_EQ(pane->previousTimerDate().seconds, gmt(2024, 5, 1, 1, 0).seconds);
    // 01:00:30 is in the GMT minute of the previous check, so the date stays at 01:00:00. At
    // 01:01:30 it moves, and to that very instant, not to the start of its minute.
    pane->alarmTimerFired(gmt(2024, 5, 1, 1, 0, 30));
    EXPECT_DOUBLE_EQ(pane->previousTimerDate().seconds, gmt(2024, 5, 1, 1, 0).seconds);
    pane->alarmTimerFired(gmt(2024, 5, 1, 1, 1, 30));
    EXPECT_DOUBLE_EQ(pane->previousTimerDate().seconds, gmt(2024, 5, 1, 1, 1, 30).seconds);
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(AlarmsPaneTest, AChosenPlaceGivesAnInactiveAlarmAtItsCurrentTime) {
    const PinnedClock pinned(gmt(2024, 5, 1, 10, 20, 30));
    const LocationRef f = places.at("F");
    QTest::mouseClick(pane->view()->findChild<QPushButton*>("addLocation"), Qt::LeftButton);
    // The click returns with the sheet open, so the sheet must not block in an event loop of its
    // own, or the test would hang before this line.
    auto* sheet = pane->view()->findChild<GazetteerSelectSheet*>();
    ASSERT_TRUE(sheet);
    sheet->searchField()->setText("fixedtown");
    QTest::keyClick(sheet->searchField(), Qt::Key_Return);
    ASSERT_EQ(pane->alarmArrayController()->rowCount(), 1);
    EXPECT_EQ(row(0).location, f);
    EXPECT_FALSE(row(0).active);
    EXPECT_EQ(row(0).localTime, places.gazetteer->localTimeForGMT(pinned.instant(), *f));
    EXPECT_GE(row(0).previousCheck, row(0).localTime);
    // Switched on at once, it waits for the next day: its minute began before its last check.
    row(0).active = true;
    // A minute back, so that the check below is not skipped as a second one in the same GMT
    // minute. What keeps the alarm silent is its own last check: 15:50 local time began before
    // 15:50:30.
    pane->setPreviousTimerDate(qv::now().plusSeconds(-60));
    pane->alarmTimerFired(qv::now().plusSeconds(1));
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(AlarmsPaneTest, AlarmsSurviveQuitAndRelaunchInTableOrder) {
    UserDefaults& d = UserDefaults::standard();
    const QDateTime seven = dateTimeForInstant(instantForCivil(2024, 5, 1, 7, 30));
    const QDateTime noon = dateTimeForInstant(instantForCivil(2023, 1, 2, 12, 5));
    // The plain string is dropped and the four maps become rows, though one names an unknown place
    // and one has text for its time.
    d.setObject(
        kAlarmsLocationsKey,
        QVariantList{QVariantMap{{"Active", true}, {"Location", "F"}, {"LocalTime", seven}},
                     QString("damaged"),
                     QVariantMap{{"Active", false}, {"Location", "N"}, {"LocalTime", noon}},
                     QVariantMap{{"Active", true}, {"Location", "gone"}, {"LocalTime", noon}},
                     QVariantMap{{"Active", true}, {"Location", "W"}, {"LocalTime", "7"}}});
    pane->preparePane();
    EXPECT_TRUE(pane->alarmTimer()->isActive());
    EXPECT_EQ(pane->alarmTimer()->interval(), 1000);
    // Local dates are carried in UTC fields, so a picker in the computer's own zone could show and
    // write back shifted hours.
    EXPECT_EQ(pane->timePicker()->timeSpec(), Qt::UTC);
    AlarmsModel* m = pane->alarmArrayController();
    ASSERT_EQ(m->rowCount(), 4);
    // The default place stands in, keeping the identifier.
    EXPECT_EQ(row(2).location->key(), "gone");
    EXPECT_EQ(row(2).location->name(), GeoLocation(nullptr, nullptr).name());
    // A time that cannot be read is kept as 00:00, switched off.
    EXPECT_FALSE(row(3).active);
    EXPECT_EQ(dateTimeForLocalDate(row(3).localTime).time(), QTime(0, 0));
    EXPECT_EQ(m->data(m->index(0, AlarmsModel::TimeColumn), Qt::DisplayRole).toString(),
              alarmTimeText(localDateForCivil(2000, 1, 1, 7, 30)));
    EXPECT_EQ(m->data(m->index(0, AlarmsModel::ActiveColumn), Qt::CheckStateRole), Qt::Checked);
    pane->disposePane();
    EXPECT_FALSE(pane->alarmTimer()->isActive());

    // The damaged entry is gone after the save, while the unknown key "gone" is written back, so
    // that alarm is not lost along with its place.
    const QVariantList stored = d.arrayForKey(kAlarmsLocationsKey);
    ASSERT_EQ(stored.size(), 4);
    EXPECT_EQ(stored[0], (QVariantMap{{"Active", true}, {"Location", "F"}, {"LocalTime", seven}}));
    EXPECT_EQ(stored[1], (QVariantMap{{"Active", false}, {"Location", "N"}, {"LocalTime", noon}}));
    EXPECT_EQ(stored[2].toMap().value("Location"), "gone");
    EXPECT_EQ(stored[3].toMap().value("Active"), false);

    d.reload();
    makePane();
    // Fixedtown's clock reads 14:45:40 now, past the 07:30 alarm. Loading sets each row's last
    // check to this moment, so the missed minute lies before it.
    const PinnedClock pinned(gmt(2024, 5, 1, 9, 15, 40));
    pane->preparePane();
    ASSERT_EQ(pane->alarmArrayController()->rowCount(), 4);
    EXPECT_EQ(row(0).location->key(), "F");
    EXPECT_TRUE(row(0).active);
    EXPECT_EQ(row(0).localTime, localDateForCivil(2024, 5, 1, 7, 30));
    EXPECT_EQ(row(1).location->key(), "N");
    EXPECT_FALSE(row(1).active);
    // Nothing that came due while the program was not running rings.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(row(i).previousCheck,
                  places.gazetteer->localTimeForGMT(pinned.instant(), *row(i).location));
}

TEST_F(AlarmsPaneTest, QuittingBeforeThePaneWasPreparedKeepsTheStoredAlarms) {
    const QVariantList stored{QVariantMap{
        {"Active", true}, {"Location", "F"}, {"LocalTime", dateTimeForInstant(Instant())}}};
    UserDefaults::standard().setObject(kAlarmsLocationsKey, stored);
    // preparePane has not loaded the rows yet, so saving the pane's empty list now would wipe out
    // the stored alarm.
    pane->disposePane();
    EXPECT_EQ(UserDefaults::standard().arrayForKey(kAlarmsLocationsKey), stored);
}

// The desktop session's save stores the alarms, and they go on ringing: the user may cancel the
// logout, and a session manager may end the program without a quit.
TEST_F(AlarmsPaneTest, ASessionSaveStoresTheAlarmsAndKeepsThemRinging) {
    pane->preparePane();
    pane->insertLocation(places.at("F"), localDateForCivil(2024, 5, 1, 7, 30), true);
    pane->storePane();
    EXPECT_EQ(UserDefaults::standard().arrayForKey(kAlarmsLocationsKey).size(), 1);
    EXPECT_TRUE(pane->alarmTimer()->isActive());
    pane->insertLocation(places.at("N"), localDateForCivil(2024, 5, 2, 22, 15), false);
    pane->storePane();
    // A second UserDefaults on the same path sees what has reached the file, not what the shared
    // object holds in memory.
    UserDefaults reread(UserDefaults::standardPath());
    const QVariantList stored = reread.arrayForKey(kAlarmsLocationsKey);
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[1].toMap().value("Location"), "N");
}

TEST_F(AlarmsPaneTest, TheTimePickerEditsTheSelectedAlarmAndRemovalTakesTheSelection) {
    pane->preparePane();
    pane->insertLocation(places.at("F"), localDateForCivil(2024, 5, 1, 7, 30), false);
    pane->insertLocation(places.at("N"), localDateForCivil(2024, 5, 2, 22, 15), true);
    pane->insertLocation(places.at("W"), localDateForCivil(2024, 5, 3, 9, 0), true);
    QTimeEdit* picker = pane->timePicker();
    EXPECT_FALSE(picker->isEnabled());
    AlarmsModel* m = pane->alarmArrayController();
    pane->alarmTable()->setCurrentIndex(m->index(1, 0));
    EXPECT_TRUE(picker->isEnabled());
    EXPECT_EQ(picker->time(), QTime(22, 15));
    // Hour and minute are replaced; the row keeps its date, 2 May.
    picker->setTime(QTime(6, 45));
    EXPECT_EQ(row(1).localTime, localDateForCivil(2024, 5, 2, 6, 45));
    EXPECT_EQ(row(0).localTime, localDateForCivil(2024, 5, 1, 7, 30));
    // Selecting another row loads the picker with 07:30. That change must not be taken for an edit
    // and written to the row just left.
    pane->alarmTable()->setCurrentIndex(m->index(0, 0));
    EXPECT_EQ(picker->time(), QTime(7, 30));
    EXPECT_EQ(row(1).localTime, localDateForCivil(2024, 5, 2, 6, 45));

    QItemSelectionModel* selection = pane->alarmTable()->selectionModel();
    selection->clearSelection();
    // Rows 0 and 2 go in one call. Taking out row 0 first would turn row 2 into row 1, so the
    // removal has to allow for the shift; the middle row, N, must remain.
    for (int r : {0, 2})
        selection->select(m->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    pane->removeLocation();
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(row(0).location->key(), "N");
    // The switch in the table.
    EXPECT_TRUE(
        m->setData(m->index(0, AlarmsModel::ActiveColumn), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_FALSE(row(0).active);
}

TEST(AlarmTimeText, HourAndMinuteInTheLocalesShortFormWithoutSeconds) {
    const LocalDate t = localDateForCivil(2024, 5, 1, 19, 5, 42);
    const struct {
        const char* locale;
        const char* text;
    } cases[] = {{"C", "19:05"}, {"en_US", "7:05 PM"}, {"de_DE", "19:05"}};
    for (const auto& c : cases) {
        const ScopedLocale locale{QLocale(c.locale)};
        EXPECT_EQ(alarmTimeText(t), c.text) << c.locale;
    }
}

// The fixture supplies its own alert text, so a missing AlarmInfo key in the real table would go
// unnoticed by the ringing tests.
TEST(AlarmInfoText, TheStringsTableHasTheAlertsText) {
    const auto table = plist::readFile(QUORVANE_SOURCE_RESOURCES "/Localizable.strings.plist");
    ASSERT_TRUE(table);
    EXPECT_FALSE(table->toMap().value("AlarmInfo").toString().isEmpty());
}

TEST_F(AlarmsPaneTest, TheFirstAlarmOfAnEmptyTableShowsItsWholeTime) {
    QWidget* view = pane->view();
    view->resize(520, 300);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    pane->insertLocation(places.at("F"), alarmAt(10, 45), false);
    QCoreApplication::processEvents();
    auto* table = view->findChild<QTableView*>("alarmTable");
    const QModelIndex time = table->model()->index(0, AlarmsModel::TimeColumn);
    const QString text = time.data().toString();
    ASSERT_FALSE(text.isEmpty());
    // The cell needs room for the text and the focus frame margin on both sides; with less, the
    // time would be cut short.
    EXPECT_GE(table->columnWidth(AlarmsModel::TimeColumn),
              table->fontMetrics().horizontalAdvance(text) +
                  2 * table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin))
        << text.toStdString();
    view->hide();
}
