#include "schedules/SchedulesPane.h"

#include "palette/DaylightView.h"
#include "palette/PaneSettings.h"
#include "places/PlacesFixture.h"
#include "schedules/ScheduleRowsModel.h"
#include "strip/StripSettings.h"
#include "support/PinnedClock.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QDateTime>
#include <QEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTimeZone>
#include <gtest/gtest.h>

// Failures print texts as texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

using namespace qv;

namespace {

// Three zones with their real daylight-saving rules, checked below against Qt's own time zones
// (the system's tzdata), and two fixed zones.
struct SchedulePlaces : PlacesFixture {
    SchedulePlaces() {
        zones.append(zone("America/New_York", "-05:00", "+1:00", "REL 2ND SUN MAR 02:00",
                          "REL 1ST SUN NOV 02:00", "USA"));
        zones.append(zone("Europe/London", "+00:00", "+1:00", "REL LST SUN MAR 01:00",
                          "REL LST SUN OCT 02:00", "Britain (UK)"));
        zones.append(zone("Australia/Sydney", "+10:00", "+1:00", "REL 1ST SUN OCT 02:00",
                          "REL 1ST SUN APR 03:00", "Australia"));
        zones.append(zone("T/Plus9", "+09:00"));
        zones.append(zone("T/Minus5", "-05:00"));
        corePlaces.append(place("ny", "New York", "America/New_York"));
        corePlaces.append(place("lon", "London", "Europe/London"));
        corePlaces.append(place("syd", "Sydney", "Australia/Sydney"));
        corePlaces.append(place("p9", "Plus Nine", "T/Plus9"));
        corePlaces.append(place("m5", "Minus Five", "T/Minus5"));
        writeResources();
        open();
    }
};

struct SchedulesPaneTest : ::testing::Test {
    SchedulesPaneTest() : pane(std::make_unique<SchedulesPane>(*places.gazetteer, defaults())) {
        pane->view()->resize(520, 600);
    }
    UserDefaults* defaults() { return places.defaults.get(); }
    LocationRef at(const char* key) { return places.gazetteer->locationForKey(key); }
    void store(const QStringList& keys) {
        defaults()->setObject(kSchedulesLocationsKey, QVariant(keys).toList());
    }
    QStringList stored() const {
        return places.defaults->objectForKey(kSchedulesLocationsKey).toStringList();
    }
    // The list's texts (place, time) as the table shows them.
    QList<QPair<QString, QString>> shownRows() const {
        QList<QPair<QString, QString>> out;
        const QAbstractItemModel* m = pane->arrangedRows();
        for (int r = 0; r < m->rowCount(); ++r)
            out.append({m->index(r, 0).data().toString(), m->index(r, 1).data().toString()});
        return out;
    }
    void choose(LocationPicker* picker, const char* key) {
        picker->setLocation(at(key));
        emit picker->selectionChanged();
    }
    void show(QDate day, int steps) {
        pane->datePicker()->setDate(day);
        pane->timeSlider()->setValue(steps);
    }
    SchedulePlaces places;
    std::unique_ptr<SchedulesPane> pane;
};

LocalDate localDate(QDate day, QTime time = QTime(0, 0)) {
    return gmtWallClock(
        instantFromUnix(double(QDateTime(day, time, QTimeZone::utc()).toSecsSinceEpoch())));
}

// What Qt's time zones say the wall clock shows at `moment` in a zone, in the pane's two forms.
QString qtText(const QDateTime& moment, const char* zone, bool use24Hour) {
    const QDateTime wall = moment.toTimeZone(QTimeZone(zone));
    return QLocale().toString(wall, use24Hour ? "dddd - HH:mm" : "dddd - hh:mm AP");
}

} // namespace

// The moment is `steps` × 5 minutes of elapsed time after the master's local midnight; every
// place then shows its own wall clock at that moment. Days chosen around daylight-saving changes.
TEST_F(SchedulesPaneTest, ComparesTheMomentAcrossPlacesAsQtTimeZonesDo) {
    const struct {
        const char* master;
        const char* zone;
        QDate day;
        int steps;
    } cases[] = {
        {"ny", "America/New_York", {2024, 3, 10}, 0},    // spring forward at 02:00
        {"ny", "America/New_York", {2024, 3, 10}, 36},   // three hours later: 04:00 EDT
        {"ny", "America/New_York", {2024, 11, 3}, 288},  // a 25-hour day: 23:00 the same day
        {"lon", "Europe/London", {2024, 3, 31}, 30},     // spring forward at 01:00 GMT
        {"lon", "Europe/London", {2024, 10, 27}, 144},   // fall back at 02:00 BST
        {"syd", "Australia/Sydney", {2024, 4, 7}, 40},   // fall back at 03:00 AEDT
        {"syd", "Australia/Sydney", {2024, 10, 6}, 287}, // spring forward: a 23-hour day
        {"lon", "Europe/London", {2024, 7, 15}, 120},
    };
    const char* slotZones[] = {"America/New_York", "Europe/London", "Australia/Sydney"};
    const char* slotKeys[] = {"ny", "lon", "syd"};
    pane->preparePane();
    for (int i = 0; i < 3; ++i)
        choose(pane->locationPicker(i), slotKeys[i]);
    for (const char* key : slotKeys)
        pane->insertLocation(at(key));
    for (bool use24Hour : {false, true}) {
        defaults()->setBool(kStripUse24HourClockKey, use24Hour);
        for (const auto& c : cases) {
            SCOPED_TRACE(QString("%1 %2 %3 %4")
                             .arg(c.master, c.day.toString(Qt::ISODate))
                             .arg(c.steps)
                             .arg(use24Hour ? "24h" : "12h")
                             .toStdString());
            choose(pane->masterPicker(), c.master);
            show(c.day, c.steps);
            const QDateTime moment =
                QDateTime(c.day, QTime(0, 0), QTimeZone(c.zone)).addSecs(c.steps * 300);
            EXPECT_EQ(pane->masterTime()->text(), qtText(moment, c.zone, use24Hour));
            QList<QPair<QString, QString>> expectedRows;
            for (int i = 0; i < 3; ++i) {
                const QString text = qtText(moment, slotZones[i], use24Hour);
                EXPECT_EQ(pane->timeLabel(i)->text(), text);
                const QDateTime wall = moment.toTimeZone(QTimeZone(slotZones[i]));
                EXPECT_EQ(pane->daylightGraph(i)->date(), localDate(wall.date(), wall.time()));
                expectedRows.append({at(slotKeys[i])->longName(), text});
            }
            EXPECT_EQ(shownRows(), expectedRows);
        }
    }
}

// Slider steps of five minutes in both forms; at 0 and 288 the chosen day's midnight and the
// next, with the master graph still on the chosen day; values beyond the ends are held there.
TEST_F(SchedulesPaneTest, SliderStepsAndTheTwoTimeForms) {
    const struct {
        int steps;
        const char* twelve;
        const char* twentyFour;
    } cases[] = {
        {0, "Wednesday - 12:00 AM", "Wednesday - 00:00"},
        {1, "Wednesday - 12:05 AM", "Wednesday - 00:05"},
        {143, "Wednesday - 11:55 AM", "Wednesday - 11:55"},
        {144, "Wednesday - 12:00 PM", "Wednesday - 12:00"},
        {157, "Wednesday - 01:05 PM", "Wednesday - 13:05"},
        {287, "Wednesday - 11:55 PM", "Wednesday - 23:55"},
        {288, "Thursday - 12:00 AM", "Thursday - 00:00"},
        {300, "Thursday - 12:00 AM", "Thursday - 00:00"},
        {-5, "Wednesday - 12:00 AM", "Wednesday - 00:00"},
    };
    store({"p9"});
    pane->preparePane();
    const QDate day(2024, 5, 15);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        const int held = std::clamp(c.steps, 0, 288);
        defaults()->setBool(kStripUse24HourClockKey, false);
        show(day, c.steps);
        pane->timeChanged(); // the setting changed, or nothing did
        EXPECT_EQ(pane->timeSlider()->value(), held);
        EXPECT_EQ(pane->masterTime()->text(), c.twelve);
        defaults()->setBool(kStripUse24HourClockKey, true);
        pane->timeChanged();
        EXPECT_EQ(pane->masterTime()->text(), c.twentyFour);
        const LocalDate graph = localDate(day).plusSeconds(held * 300 - (held == 288 ? 1 : 0));
        EXPECT_EQ(pane->masterGraph()->date(), graph);
        EXPECT_EQ(pane->masterGraph()->location()->key(), "p9");
    }
}

// A change of the 24-hour option shows at once, with no recalculation asked for.
TEST_F(SchedulesPaneTest, TheTwentyFourHourOptionShowsAtOnce) {
    store({"p9"});
    pane->preparePane();
    show(QDate(2024, 5, 15), 162); // 13:30
    for (const bool use24 : {true, false}) {
        defaults()->setBool(kStripUse24HourClockKey, use24);
        EXPECT_EQ(pane->masterTime()->text(), use24 ? "Wednesday - 13:30" : "Wednesday - 01:30 PM");
    }
}

TEST_F(SchedulesPaneTest, SlotsFollowTheirPlaceAcrossTheDateLine) {
    store({"p9", "m5"});
    pane->preparePane();
    show({2024, 5, 15}, 120); // 10:00 at +09:00
    EXPECT_EQ(pane->masterTime()->text(), "Wednesday - 10:00 AM");
    EXPECT_EQ(pane->timeLabel(0)->text(), "Tuesday - 08:00 PM");
    defaults()->setBool(kStripUse24HourClockKey, true);
    pane->timeChanged();
    EXPECT_EQ(pane->timeLabel(0)->text(), "Tuesday - 20:00");
    // Slots left at the default place (GMT) show its time.
    EXPECT_EQ(pane->timeLabel(5)->text(), "Wednesday - 01:00");

    // A new place in slot C: its graph takes it and every text is recomputed.
    choose(pane->locationPicker(2), "m5");
    EXPECT_EQ(pane->daylightGraph(2)->location()->key(), "m5");
    EXPECT_EQ(pane->timeLabel(2)->text(), "Tuesday - 20:00");
    choose(pane->masterPicker(), "m5");
    EXPECT_EQ(pane->masterGraph()->location()->key(), "m5");
    EXPECT_EQ(pane->masterTime()->text(), "Wednesday - 10:00");
    EXPECT_EQ(pane->timeLabel(5)->text(), "Wednesday - 15:00");

    // The place of the master and slots A and C removed from the gazetteer: they fall back to
    // the default place (GMT), graphs and texts alike, and 10:00 is now 10:00 GMT.
    places.gazetteer->removeLocation(at("m5"));
    EXPECT_EQ(pane->masterGraph()->location()->key(), "0");
    EXPECT_EQ(pane->daylightGraph(0)->location()->key(), "0");
    EXPECT_EQ(pane->daylightGraph(2)->location()->key(), "0");
    EXPECT_EQ(pane->timeLabel(0)->text(), "Wednesday - 10:00");
    EXPECT_EQ(pane->timeLabel(2)->text(), "Wednesday - 10:00");
}

TEST_F(SchedulesPaneTest, RestoresAndStoresThePlacesAsIdentifiers) {
    const QStringList ten = {"ny", "lon", "syd", "p9", "m5", "ny", "lon", "syd", "m5", "ny"};
    store(ten);
    // 2026-03-10 02:30 GMT: still the 9th in New York.
    const qint64 unix = 1773109800;
    const PinnedClock pinned(instantFromUnix(unix));
    pane->preparePane();
    EXPECT_EQ(pane->masterPicker()->location()->key(), "ny");
    QStringList slotKeys, graphs;
    for (int i = 0; i < SchedulesPane::kSlotCount; ++i) {
        slotKeys << pane->locationPicker(i)->location()->key();
        graphs << pane->daylightGraph(i)->location()->key();
    }
    EXPECT_EQ(slotKeys, ten.mid(1, 6));
    EXPECT_EQ(graphs, ten.mid(1, 6));
    ASSERT_EQ(pane->schedulesArrayController()->rowCount(), 3);
    EXPECT_EQ(shownRows()[0].first, "Sydney, Australia");
    EXPECT_EQ(shownRows()[1].first, "Minus Five, Testland");
    EXPECT_EQ(shownRows()[2].first, "New York, USA");
    // Today at the master place.
    EXPECT_EQ(pane->datePicker()->date(),
              QDateTime::fromSecsSinceEpoch(unix, QTimeZone("America/New_York")).date());
    defaults()->removeObject(kSchedulesLocationsKey);
    pane->disposePane();
    EXPECT_EQ(stored(), ten);
}

TEST_F(SchedulesPaneTest, ShortDamagedOrUnknownStoresGiveTheDefaultPlace) {
    const QString def = "0"; // the default place's identifier
    const struct {
        QVariant value;
        QStringList restored; // master and the six slots
    } cases[] = {
        {QVariant(QVariantList{"ny", "lon", "syd"}), {"ny", "lon", "syd", def, def, def, def}},
        // An identifier of no place shows the default place and is stored back as it was.
        {QVariant(QVariantList{"nowhere", "syd"}), {"nowhere", "syd", def, def, def, def, def}},
        {QVariant(QString("ny")), {def, def, def, def, def, def, def}},
        {QVariant(), {def, def, def, def, def, def, def}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        if (c.value.isValid())
            defaults()->setObject(kSchedulesLocationsKey, c.value);
        else
            defaults()->removeObject(kSchedulesLocationsKey);
        pane = std::make_unique<SchedulesPane>(*places.gazetteer, defaults());
        pane->preparePane();
        EXPECT_EQ(pane->schedulesArrayController()->rowCount(), 0);
        EXPECT_FALSE(pane->masterTime()->text().isEmpty());
        pane->disposePane();
        EXPECT_EQ(stored(), c.restored);
    }
}

TEST_F(SchedulesPaneTest, AddingAndRemovingRows) {
    store({"p9"});
    pane->preparePane();
    show({2024, 5, 15}, 120);
    const auto pick = [this](const char* key) { pane->gazetteerDidSelectLocation(key); };
    pick("m5");
    pick("m5");
    pick("lon");
    const QList<QPair<QString, QString>> rows = shownRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], rows[1]);
    EXPECT_EQ(rows[1].second, "Tuesday - 08:00 PM");
    EXPECT_EQ(rows[2].second, "Wednesday - 02:00 AM"); // London in summer time

    QTableView* table = pane->schedulesTable();
    table->selectionModel()->select(pane->arrangedRows()->index(1, 0),
                                    QItemSelectionModel::ClearAndSelect |
                                        QItemSelectionModel::Rows);
    pane->removeButton()->click();
    EXPECT_EQ(shownRows(), (QList<QPair<QString, QString>>{rows[0], rows[2]}));

    // The add button opens one selection sheet; cancelling it adds nothing.
    pane->addButton()->click();
    ASSERT_TRUE(pane->openSheet());
    pane->openSheet()->cancelButtonAction();
    EXPECT_EQ(pane->schedulesArrayController()->rowCount(), 2);

    // An edited place shows its new name.
    at("lon")->setName("Londinium");
    EXPECT_EQ(shownRows()[1].first, "Londinium, Britain (UK)");

    // Sorted by name, the rows are stored as shown.
    table->sortByColumn(ScheduleRowsModel::PlaceColumn, Qt::AscendingOrder);
    pane->disposePane();
    EXPECT_EQ(stored().mid(7), (QStringList{"lon", "m5"}));
    // By local time: Tuesday evening comes before Wednesday morning.
    table->sortByColumn(ScheduleRowsModel::LocalTimeColumn, Qt::AscendingOrder);
    pane->disposePane();
    EXPECT_EQ(stored().mid(7), (QStringList{"m5", "lon"}));
}

// A sheet still open when the pane goes must not call back into it.
TEST_F(SchedulesPaneTest, SheetOpenAtDestructionIsClosed) {
    QWidget window;
    pane->view()->setParent(&window);
    window.show();
    pane->preparePane();
    pane->addLocation();
    QPointer<GazetteerSelectSheet> sheet = pane->openSheet();
    ASSERT_TRUE(sheet);
    pane.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!sheet || !sheet->isVisible());
}

TEST_F(SchedulesPaneTest, AnOverlongStoredListIsReadUpToItsLimit) {
    QStringList keys(7, "ny");
    for (int i = 0; i < kMaxStoredListRows + 500; ++i)
        keys << (i % 2 ? "syd" : "lon");
    store(keys);
    pane->preparePane();
    const QAbstractItemModel* rows = pane->arrangedRows();
    ASSERT_EQ(rows->rowCount(), kMaxStoredListRows);
    // Every row, the last included, got its time in the one recomputation.
    EXPECT_FALSE(rows->index(rows->rowCount() - 1, 1).data().toString().isEmpty());
    pane->disposePane();
    EXPECT_EQ(stored(), keys.mid(0, 7 + kMaxStoredListRows));
}
