#include "locations/LocationsPane.h"

#include "calendar/CivilCalendar.h"
#include "palette/DaylightView.h"
#include "places/GazetteerEditSheet.h"
#include "places/WindowCloseKeys.h"
#include "places/WordSearch.h"
#include "places_ui/UiPlaces.h"
#include "platform/LocaleForms.h"
#include "platform/PropertyList.h"
#include "support/PinnedClock.h"
#include "support/ScopedLocale.h"

#include <QCheckBox>
#include <QDateTime>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// 2026-01-20 10:11:12 GMT.
constexpr qint64 kPinnedUnix = 1768903872;

struct LocationsPaneTest : ::testing::Test {
    LocationsPaneTest()
        : pane(*places.gazetteer, [](const QString& key) { return "text of " + key; }) {
        pane.setUp();
        pane.view()->resize(480, 520);
        pane.view()->show();
        QObject::connect(places.gazetteer.get(), &Gazetteer::locationRemoved, &observer,
                         [this](const QString& key) { removed << key; });
    }
    QStringList listed() const {
        QStringList keys;
        for (int row = 0; row < pane.itemsController()->rowCount(); ++row)
            keys << pane.itemsController()->placeAt(row)->key();
        return keys;
    }
    QStringList selectedKeys() const {
        QStringList keys;
        for (const LocationRef& place : pane.selectedPlaces())
            keys << place->key();
        return keys;
    }
    // Clicks a row of the list as shown; with Ctrl it is added to the selection.
    void clickRow(int row, Qt::KeyboardModifiers modifiers = {}) {
        QTableView* table = pane.table();
        const QRect rect = table->visualRect(pane.itemsController()->index(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers, rect.center());
    }
    void clickRowOf(const char* key) { clickRow(listed().indexOf(QString::fromLatin1(key))); }
    PinnedClock pinned{instantFromUnix(kPinnedUnix)};
    UiPlaces places;
    LocationsPane pane;
    QObject observer;
    QStringList removed;
};

// The wall-clock time of day a field shows, against the pinned GMT instant shifted by a zone's
// offset.
void expectTimeAtOffset(const QString& text, int offsetSeconds) {
    const QTime expected =
        QDateTime::fromSecsSinceEpoch(kPinnedUnix + offsetSeconds, QTimeZone::utc()).time();
    EXPECT_TRUE(text.endsWith(u' ' + QLocale().toString(expected, timeWithSecondsFormat())))
        << text.toStdString();
}

} // namespace

TEST_F(LocationsPaneTest, StartsWithEveryPlaceAndTheFirstSelected) {
    EXPECT_EQ(listed(), (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(selectedKeys(), QStringList{"1"});
    expectTimeAtOffset(pane.localTimeField()->text(), 3600); // Zürich, +01:00
    EXPECT_EQ(pane.daylightView()->location()->key(), "1");
    EXPECT_FALSE(pane.daylightView()->date().has_value());
}

TEST_F(LocationsPaneTest, SearchNarrowsTheListAndSelectsTheFirstMatch) {
    const struct {
        const char* text;
        QStringList keys;
        QStringList selected;
    } cases[] = {
        {"york", {"4", "3"}, {"4"}},                          // the name that is the word first
        {"    ", {"1", "2", "3", "4", "5", "6", "7"}, {"4"}}, // blanks only: selection kept
        {"   new  york ", {"3"}, {"3"}},
        {"paulo", {"6", "2"}, {"6"}},
        {"PAULO bahia", {"6"}, {"6"}}, // the words match different properties
        {"zurich", {"1"}, {"1"}},      // accents and case ignored
        {"brazil", {"2", "6"}, {"2"}}, // the zone's country
        {"ewr", {"5"}, {"5"}},         // airport
        {"york brazil", {}, {}},
        {"", {"1", "2", "3", "4", "5", "6", "7"}, {}}, // the empty list chose nothing
    };
    for (const auto& c : cases) {
        pane.searchField()->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(listed(), c.keys) << '"' << c.text << '"';
        EXPECT_EQ(selectedKeys(), c.selected) << '"' << c.text << '"';
    }
}

TEST_F(LocationsPaneTest, AnEmptyListKeepsTheLastLocalTimeAndPlace) {
    clickRowOf("3");
    pane.localTimeField()->setText("shown 12:00:00");
    pane.searchField()->setText("nothing matches this");
    EXPECT_TRUE(listed().isEmpty());
    pane.heartbeat();
    EXPECT_EQ(pane.localTimeField()->text(), "shown 12:00:00");
    EXPECT_EQ(pane.daylightView()->location()->key(), "3");
    EXPECT_EQ(pane.latitudeField()->text(), ""); // no place, no coordinates
    EXPECT_FALSE(pane.editButton()->isEnabled());
    EXPECT_FALSE(pane.removeButton()->isEnabled());
    pane.searchField()->setText("zurich");
    expectTimeAtOffset(pane.localTimeField()->text(), 3600);
}

TEST_F(LocationsPaneTest, SelectionShowsTimeCoordinatesAndDaylight) {
    clickRowOf("3");
    expectTimeAtOffset(pane.localTimeField()->text(), -5 * 3600); // New York, -05:00
    EXPECT_EQ(pane.latitudeField()->text(), QString::fromUtf8("10° 30' 00\" N"));
    EXPECT_EQ(pane.longitudeField()->text(), QString::fromUtf8("20° 15' 00\" W"));
    EXPECT_EQ(pane.daylightView()->location()->key(), "3");

    // Several chosen: the time follows the first, the daylight graph the last.
    clickRowOf("2");
    clickRow(listed().indexOf("5"), Qt::ControlModifier);
    EXPECT_EQ(selectedKeys(), (QStringList{"2", "5"}));
    expectTimeAtOffset(pane.localTimeField()->text(), -3 * 3600); // São Paulo
    EXPECT_EQ(pane.daylightView()->location()->key(), "5");
}

TEST_F(LocationsPaneTest, TheTimerBringsTheLocalTimeUpToDateEverySecondWhileShown) {
    EXPECT_EQ(pane.heartbeatTimer(), nullptr);
    pane.preparePane();
    ASSERT_NE(pane.heartbeatTimer(), nullptr);
    EXPECT_EQ(pane.heartbeatTimer()->interval(), 1000);
    EXPECT_TRUE(pane.heartbeatTimer()->isActive());
    pane.localTimeField()->setText("stale");
    QSignalSpy ticks(pane.heartbeatTimer(), &QTimer::timeout);
    ASSERT_TRUE(ticks.wait(2000));
    expectTimeAtOffset(pane.localTimeField()->text(), 3600);

    // Off screen nothing ticks; shown again, the time is brought up to date at once.
    pane.view()->hide();
    EXPECT_FALSE(pane.heartbeatTimer()->isActive());
    pane.localTimeField()->setText("stale");
    pane.view()->show();
    EXPECT_TRUE(pane.heartbeatTimer()->isActive());
    expectTimeAtOffset(pane.localTimeField()->text(), 3600);

    pane.disposePane();
    EXPECT_EQ(pane.heartbeatTimer(), nullptr);
}

// The clock's beat redraws the daylight graph only when its marker moves to another column, and
// then only the marker's columns: the graph stands still for minutes at a time.
TEST_F(LocationsPaneTest, TheClockRedrawsTheDaylightGraphOnlyWhereItsMarkerMoves) {
    struct Paints : QObject {
        QList<QRect> rects;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) rects << static_cast<QPaintEvent*>(event)->rect();
            return false;
        }
    } paints;
    DaylightView* graph = pane.daylightView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.view()));
    QCoreApplication::processEvents();
    graph->installEventFilter(&paints);
    const auto beatAt = [&](qint64 unixSeconds) {
        paints.rects.clear();
        pinned.set(instantFromUnix(double(unixSeconds)));
        pane.heartbeat();
        QCoreApplication::processEvents();
    };
    beatAt(kPinnedUnix); // the moment the graph was drawn at
    EXPECT_TRUE(paints.rects.isEmpty());
    const qint64 columnSeconds = 86400 / (graph->width() - 2); // of the day, one column
    beatAt(kPinnedUnix + 3 * columnSeconds);
    ASSERT_EQ(paints.rects.size(), 1);
    EXPECT_LT(paints.rects.first().width(), graph->width() / 4) << "only the marker's columns";
}

// The list's one column spans the list at every size, and a resize paints the list once: the
// column's new width is known when the list paints, not only after it.
TEST_F(LocationsPaneTest, AResizePaintsTheListOnceWithItsColumnAsWideAsTheList) {
    struct Paints : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++count;
            return false;
        }
    } paints;
    QTableView* table = pane.table();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.view()));
    QTest::qWait(20);
    table->viewport()->installEventFilter(&paints);
    const auto columnWidth = [&] { return table->horizontalHeader()->sectionSize(0); };
    // Wider, narrower, taller, shorter; then with a search's few rows, no scroll bar.
    const struct {
        const char* search;
        QSize size;
    } steps[] = {{"", {560, 520}},       {"", {420, 600}},       {"", {421, 400}},
                 {"london", {500, 480}}, {"london", {460, 500}}, {"", {600, 560}}};
    for (const auto& step : steps) {
        const QString search = QString::fromLatin1(step.search);
        if (pane.searchField()->text() != search) {
            pane.searchField()->setText(search);
            QTest::qWait(20);
        }
        paints.count = 0;
        pane.view()->resize(step.size);
        QTest::qWait(20);
        EXPECT_EQ(paints.count, 1) << step.size.width() << " x " << step.size.height();
        EXPECT_EQ(columnWidth(), table->viewport()->width())
            << step.size.width() << " x " << step.size.height() << ", " << step.search;
        EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0);
    }
}

// The local time in the locale's own long day and its time to the second, as the other panes
// use the locale's forms.
TEST(LocationsPaneText, TheLocalTimeTakesTheLocalesForms) {
    const LocalDate local = localDateForCivil(2026, 12, 18, 16, 30, 5);
    const struct {
        QLocale::Language language;
        QLocale::Territory territory;
        const char* text;
    } cases[] = {
        {QLocale::English, QLocale::UnitedStates, "Friday, December 18, 2026 4:30:05 PM"},
        {QLocale::German, QLocale::Germany, "Freitag, 18. Dezember 2026 16:30:05"},
    };
    for (const auto& c : cases) {
        const ScopedLocale locale(QLocale(c.language, c.territory));
        EXPECT_EQ(LocationsPane::localTimeText(local).toStdString(), c.text);
    }
}

TEST_F(LocationsPaneTest, RemoveAsksFirstAndCancelKeepsThePlace) {
    clickRowOf("5");
    for (const char* answer : {"Cancel", "Remove"}) {
        QTest::mouseClick(pane.removeButton(), Qt::LeftButton);
        QMessageBox* warning = pane.warning();
        ASSERT_NE(warning, nullptr);
        EXPECT_EQ(warning->windowModality(), Qt::WindowModal);
        EXPECT_EQ(warning->icon(), QMessageBox::Critical);
        EXPECT_EQ(warning->text(), "text of RemoveLocationWarningTextHeader");
        EXPECT_EQ(warning->informativeText(), "text of RemoveLocationWarningTextDetail");
        ASSERT_EQ(warning->buttons().size(), 2);
        EXPECT_EQ(warning->defaultButton()->text(), "Remove");
        for (QAbstractButton* button : warning->buttons())
            if (button->text() == answer) QTest::mouseClick(button, Qt::LeftButton);
        if (QString(answer) == "Cancel") {
            EXPECT_EQ(listed().size(), 7);
            EXPECT_TRUE(removed.isEmpty());
        }
    }
    EXPECT_EQ(removed, QStringList{"5"});
    EXPECT_EQ(listed(), (QStringList{"1", "2", "3", "4", "6", "7"}));
    EXPECT_EQ(places.gazetteer->locationForKey("5")->name(),
              QString::fromUtf8("Default Location, 0°N 0°E")); // gone from the gazetteer
    EXPECT_EQ(selectedKeys(), QStringList{"6"}); // the choice passes to the next place
    // and the details show that place, not the removed one's last time and graph
    EXPECT_EQ(pane.daylightView()->location()->key(), "6");
    const LocationRef six = places.gazetteer->locationForKey("6");
    EXPECT_EQ(pane.localTimeField()->text(),
              LocationsPane::localTimeText(places.gazetteer->currentTimeForLocation(*six)));

    // The only place of a search removed: nothing of it stays in the details.
    pane.searchField()->setText("zurich");
    ASSERT_EQ(listed().size(), 1);
    pane.removeChosenPlace();
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(pane.localTimeField()->text(), "");
    EXPECT_EQ(pane.daylightView()->location(), nullptr);
    EXPECT_EQ(pane.latitudeField()->text(), "");
    pane.heartbeat();
    EXPECT_EQ(pane.localTimeField()->text(), "");
}

TEST_F(LocationsPaneTest, WithoutAStringsTableTheWarningShowsItsKeys) {
    LocationsPane bare(*places.gazetteer);
    bare.setUp();
    bare.removeLocation();
    ASSERT_NE(bare.warning(), nullptr);
    EXPECT_EQ(bare.warning()->text(), "RemoveLocationWarningTextHeader");
    EXPECT_EQ(bare.warning()->informativeText(), "RemoveLocationWarningTextDetail");
    bare.warning()->reject();
    EXPECT_TRUE(removed.isEmpty());
}

TEST_F(LocationsPaneTest, EditOpensTheSheetOnTheRowAsShown) {
    pane.searchField()->setText("paulo"); // rows: Paulo Afonso, São Paulo
    pane.editLocation(0);
    auto* sheet = pane.view()->findChild<GazetteerEditSheet*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->location()->key(), "6");
    sheet->latitudeField()->setText("9 24 S");
    sheet->nameField()->setText("Paulo Afonso Novo");
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    EXPECT_EQ(places.at("6")->name(), "Paulo Afonso Novo");
    // The pane shows the edit at once.
    pane.searchField()->setText("novo");
    EXPECT_EQ(selectedKeys(), QStringList{"6"});
    EXPECT_EQ(pane.latitudeField()->text(), QString::fromUtf8("9° 24' 00\" S"));
    pane.editLocation(5); // beyond the list: nothing opens
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(pane.view()->findChild<GazetteerEditSheet*>(), nullptr);
}

TEST_F(LocationsPaneTest, SearchFieldKeysWalkTheListEditAndClear) {
    // The pane sits in a window that Escape would close.
    closeWithStandardKeys(pane.view());
    QLineEdit* field = pane.searchField();
    field->setText("new"); // New York, Newark
    const struct {
        Qt::Key key;
        QStringList selected;
    } walk[] = {
        {Qt::Key_Down, {"5"}}, {Qt::Key_Down, {"5"}}, // stops at the last row
        {Qt::Key_Up, {"3"}},   {Qt::Key_Up, {"3"}},   // and at the first
        {Qt::Key_Down, {"5"}},
    };
    for (const auto& step : walk) {
        QTest::keyClick(field, step.key);
        EXPECT_EQ(selectedKeys(), step.selected) << step.key;
    }
    EXPECT_EQ(field->text(), "new");

    // Return edits the chosen place, as a double-click on its row does.
    QTest::keyClick(field, Qt::Key_Return);
    auto* sheet = pane.view()->findChild<GazetteerEditSheet*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->location()->key(), "5");
    sheet->cancelButtonAction();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Escape clears the search and goes no further: the window stays open.
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(listed().size(), 7);
    EXPECT_TRUE(pane.view()->isVisible());
    QTest::keyClick(field, Qt::Key_Escape); // an empty field: still nothing closes
    EXPECT_TRUE(pane.view()->isVisible());

    // With nothing listed the keys do nothing.
    field->setText("nothing matches this");
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(pane.view()->findChild<GazetteerEditSheet*>(), nullptr);
}

TEST_F(LocationsPaneTest, AddOpensAnEmptySheetWhoseOkAddsToTheList) {
    QTest::mouseClick(pane.addButton(), Qt::LeftButton);
    auto* sheet = pane.view()->findChild<GazetteerEditSheet*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->location(), nullptr);
    sheet->nameField()->setText("Newtown");
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    EXPECT_EQ(listed().size(), 8);
    EXPECT_EQ(selectedKeys(), QStringList{"U1"}); // the new place is the one chosen
    pane.searchField()->setText("newtown");
    EXPECT_EQ(selectedKeys(), QStringList{"U1"});
}

TEST_F(LocationsPaneTest, TheFavouriteBoxSetsTheFlagOfTheSelectedPlaces) {
    clickRowOf("4");
    EXPECT_FALSE(pane.favouriteBox()->isChecked());
    // On the box itself, at the left end of its stretched row.
    QTest::mouseClick(pane.favouriteBox(), Qt::LeftButton, {},
                      QPoint(6, pane.favouriteBox()->height() / 2));
    EXPECT_TRUE(places.at("4")->selected());
    clickRowOf("1");
    EXPECT_FALSE(pane.favouriteBox()->isChecked());
    clickRowOf("4");
    EXPECT_TRUE(pane.favouriteBox()->isChecked());
}

TEST(LocationsPaneTexts, TheShippedStringsTableHasTheWarningsTexts) {
    const auto table =
        plist::readFile(QString(QUORVANE_SOURCE_RESOURCES) + "/Localizable.strings.plist");
    ASSERT_TRUE(table.has_value());
    for (const char* key : {kRemoveLocationWarningTextHeader, kRemoveLocationWarningTextDetail}) {
        const QVariant text = table->toMap().value(key);
        EXPECT_EQ(text.typeId(), QMetaType::QString) << key;
        EXPECT_FALSE(text.toString().isEmpty()) << key;
    }
}
