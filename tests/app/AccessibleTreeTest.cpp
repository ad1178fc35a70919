/*
 * Drives the strip, the palette, Preferences, About and the place sheets through Qt's
 * accessibility interfaces, the tree a screen reader gets. Each test first builds a
 * ShownInterface, which starts the application on three fixture places and waits for its windows,
 * since the walk skips what is invisible. One helper then walks a window and checks names, while
 * another triggers actions as assistive software would. The tests compare what the interfaces
 * report with the state of the real widgets and controllers, so the two must agree after each
 * mouse, key or reader action.
 */
#include "PlacesFixture.h"

#include "app/AboutController.h"
#include "app/AppDelegate.h"
#include "app/MainInterface.h"
#include "app/PreferencesController.h"
#include "app/StripInterface.h"
#include "palette/PaletteController.h"
#include "palette/PaneTag.h"
#include "places/GazetteerEditSheet.h"
#include "places/GazetteerSelectSheet.h"
#include "strip/DigitalClockView.h"
#include "weather/WeatherSettings.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// What a person can act on, and so must be able to hear named.
bool isInteractive(QAccessible::Role role) {
    // Cells and list items count here even though a table may hold empty ones; the walk exempts
    // those separately. A role not listed is still checked by the walk if its object can take the
    // focus.
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::PageTab:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::Cell:
    case QAccessible::ListItem:
        return true;
    default:
        return false;
    }
}

// Used only in failure messages. Items inside a view have no QObject behind them, so object() is
// null and the column, role and value are what identify them.
std::string describe(QAccessibleInterface* face) {
    QObject* o = face->object();
    std::string text =
        o ? std::string(o->metaObject()->className()) + " '" + o->objectName().toStdString() + "'"
          : std::string("(item)");
    if (QAccessibleTableCellInterface* cell = face->tableCellInterface())
        text += " column " + std::to_string(cell->columnIndex());
    return text + " role " + std::to_string(int(face->role())) + " value '" +
           face->text(QAccessible::Value).toStdString() + "'";
}

// A table cell that shows nothing at all (no text, picture or check box), which a reader
// rightly calls blank.
bool isBlankCell(QAccessibleInterface* face) {
    // The checkable test comes before the model is asked: a check box without text is something to
    // act on, so it must not be excused as blank. The index is built without a parent, which
    // addresses top-level rows, as in a flat table.
    QAccessibleTableCellInterface* cell = face->tableCellInterface();
    if (!cell || face->state().checkable) return false;
    const auto* view = qobject_cast<const QAbstractItemView*>(cell->table()->object());
    if (!view) return false;
    const QModelIndex index = view->model()->index(cell->rowIndex(), cell->columnIndex());
    return index.data(Qt::DisplayRole).toString().isEmpty() &&
           !index.data(Qt::DecorationRole).isValid();
}

// Walks what a screen reader sees of a window: every interactive object that shows has a name,
// a focusable one too, and every clock says its place and the time it shows.
void expectEveryObjectNamed(QWidget* window, const char* where, int* clocks = nullptr) {
    // The ASSERT below leaves only this function, so a window without an interface is recorded as
    // a failure and the calling test goes on. The trace adds the window's label to each message.
    SCOPED_TRACE(where);
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
    ASSERT_TRUE(root);
    EXPECT_FALSE(root->text(QAccessible::Name).trimmed().isEmpty()) << describe(root);
    QList<QAccessibleInterface*> todo{root};
    int seen = 0;
    while (!todo.isEmpty()) {
        QAccessibleInterface* face = todo.takeLast();
        // Skipping here also skips the whole subtree, because children are queued only at the end
        // of the loop body. Pages or sheets that are hidden are therefore not checked; show them
        // before calling.
        if (face->state().invisible) continue;
        ++seen;
        const QString name = face->text(QAccessible::Name).trimmed();
        // (A label selectable by the mouse takes the focus from a click, not from Tab.)
        const bool focusable = face->state().focusable && face->role() != QAccessible::StaticText;
        if ((isInteractive(face->role()) || focusable) && !isBlankCell(face)) {
            EXPECT_FALSE(name.isEmpty()) << describe(face);
        }
        // On this desktop a menu's name is its current item: a label must say what it chooses.
        if (face->role() == QAccessible::ComboBox) {
            // The name alone cannot prove this, since a combo box showing an item would pass the
            // name check above. The relation to a label is what tells the reader which setting it
            // is.
            EXPECT_FALSE(face->relations(QAccessible::Label).isEmpty()) << describe(face);
        }
        // The cast yields null for other objects and for items without a QObject. A clock is
        // tested whatever its role, and is counted only when the caller passed a counter.
        if (auto* tile = qobject_cast<DigitalClockTileView*>(face->object())) {
            EXPECT_FALSE(name.isEmpty()) << "a clock without its place";
            EXPECT_EQ(face->text(QAccessible::Value), tile->timeString()) << "a clock's time";
            EXPECT_FALSE(tile->timeString().isEmpty());
            if (clocks) ++*clocks;
        }
        // Pushed last to first because takeLast pops from the end: with three children, 2, 1, 0 go
        // in and 0 comes out first, so failures appear in the tree's own order.
        for (int i = face->childCount() - 1; i >= 0; --i)
            if (QAccessibleInterface* child = face->child(i)) todo << child;
    }
    // The root alone makes 1, so a window whose children are all missing or hidden fails instead
    // of passing with nothing examined.
    EXPECT_GT(seen, 1);
}

// The running application for one test, with its strip and palette on screen. The fixture is
// declared before the interface, so it is built first and destroyed last.
struct ShownInterface {
    ShownInterface() {
        // The strip's three first places, one with a weather station for the Weather pane.
        QVariantMap second = f.place("4515", "Second", "ZZ/Earth");
        second["Weather"] = "EGLL";
        f.corePlaces = {f.place("6104", "First", "ZZ/Earth"), second,
                        f.place("2933", "Third", "ZZ/Earth")};
        // The places have to be set before this writes them, and the files and the variable have
        // to be in place before MainInterface is constructed below.
        f.writeResources();
        qputenv("QUORVANE_RESOURCES", f.resources().toUtf8());
        UserDefaults::standard().reload();
        // Downloads go nowhere: no test reaches a real host.
        for (const char* key : {kWeatherXmlHostKey, kWeatherMetarHostKey})
            UserDefaults::standard().setObject(key, "127.0.0.1:9");
        ui = std::make_unique<MainInterface>();
        ui->delegate()->start();
        palette = ui->palette();
        palette->window()->show();
        ui->strip()->window()->show();
        // ASSERT macros return from the enclosing function, which a constructor does not allow,
        // hence the void lambda. A failed wait leaves only the lambda; construction finishes and
        // the test body still runs.
        [&] {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(palette->window()));
            ASSERT_TRUE(QTest::qWaitForWindowExposed(ui->strip()->window()));
        }();
    }
    ~ShownInterface() {
        // The interface goes first, while the variable is still set and the fixture still exists.
        // From here on the palette pointer is dangling.
        ui.reset();
        qunsetenv("QUORVANE_RESOURCES");
        UserDefaults::standard().reload();
    }
    PlacesFixture f;
    std::unique_ptr<MainInterface> ui;
    // Borrowed from the interface, not owned.
    PaletteController* palette = nullptr;
};

QToolButton* paneButton(QToolBar* toolbar, QAction* item) {
    // Null when the toolbar has no widget for the action or the widget is not a tool button, such
    // as a separator; callers have to check.
    return qobject_cast<QToolButton*>(toolbar->widgetForAction(item));
}

// The checked buttons of a toolbar, which should be the one of the page shown.
QList<QToolButton*> checkedButtons(QToolBar* toolbar) {
    // A list rather than a single button, so that comparing it with a list of one catches both no
    // button checked and two checked at once.
    QList<QToolButton*> checked;
    for (QAction* item : toolbar->actions())
        if (QToolButton* b = paneButton(toolbar, item); b && b->isChecked()) checked << b;
    return checked;
}

void doAccessibleAction(QWidget* widget, const QString& action) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    ASSERT_TRUE(face && face->actionInterface());
    // doAction returns nothing, so the name is checked first; otherwise an action the widget does
    // not offer would go unnoticed here. A failure ends this helper only, not the test.
    ASSERT_TRUE(face->actionInterface()->actionNames().contains(action))
        << face->actionInterface()->actionNames().join(", ").toStdString();
    face->actionInterface()->doAction(action);
}

} // namespace

// The strip, the palette on each pane, Preferences on each page, About and both place sheets,
// as a screen reader reads them.
TEST(AccessibleTree, EveryInteractiveObjectHasANameAndEveryClockItsTime) {
    ShownInterface shown;
    int clocks = 0;
    QWidget* strip = shown.ui->strip()->window();
    expectEveryObjectNamed(strip, "strip", &clocks);
    // One clock for each of the three places the fixture lists, which also proves that the walk
    // reached them.
    EXPECT_EQ(clocks, 3);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(strip)->role(), QAccessible::Window);

    for (const PaneInfo& pane : kPanes) {
        shown.palette->toolbarButtonAction(pane.tag);
        QApplication::processEvents();
        // A list pane with a row, so that its cells (check boxes, icons) are read too.
        QWidget* view = shown.palette->contentView();
        // Panes without a button of this name go straight to the walk.
        if (auto* add = view->findChild<QPushButton*>("addLocation")) {
            add->click();
            GazetteerSelectSheet* sheet = nullptr;
            // Sheets closed on an earlier pane may still be children of the window, so only a
            // visible one is taken.
            for (auto* open : view->window()->findChildren<GazetteerSelectSheet*>())
                if (open->isVisible()) sheet = open;
            ASSERT_TRUE(sheet) << pane.identifier;
            // The fixture gives this place its weather station, so the same search serves the
            // Weather pane as well.
            sheet->searchField()->setText("Second");
            sheet->okButtonAction();
            QApplication::processEvents();
            auto* table = view->findChild<QTableView*>();
            ASSERT_TRUE(table);
            EXPECT_GT(table->model()->rowCount(), 0) << pane.identifier;
        }
        expectEveryObjectNamed(shown.palette->window(), pane.identifier);
    }

    PreferencesController& prefs = PreferencesController::preferencesController().showWindow();
    for (int tag : {PreferencesController::GeneralPane, PreferencesController::UpdatesPane}) {
        prefs.displayTabContentViewForTag(tag);
        expectEveryObjectNamed(prefs.window(), tag == 1 ? "General" : "Updates");
    }
    prefs.window()->close();

    AboutController::aboutController().showWindow();
    // Only a first guess, as activation can arrive late or belong to another window; a top-level
    // widget with the right object name replaces it.
    QWidget* about = QApplication::activeWindow();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "About") about = w;
    ASSERT_TRUE(about);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(about)->role(), QAccessible::Dialog);
    expectEveryObjectNamed(about, "About");
    about->close();

    auto* select = GazetteerSelectSheet::open(shown.palette->window(), {});
    select->show();
    // The keys go to whichever widget has the focus once the sheet is shown, as a user's typing
    // would, and the events are processed so that the walk reads the sheet afterwards.
    QTest::keyClicks(QApplication::focusWidget(), "Second");
    QApplication::processEvents();
    expectEveryObjectNamed(select, "selection sheet");
    select->reject();

    const auto* clock = strip->findChild<DigitalClockView*>();
    ASSERT_TRUE(clock);
    const LocationRef place = clock->locationPicker()->location();
    auto* edit = GazetteerEditSheet::open(place, shown.palette->window());
    edit->show();
    expectEveryObjectNamed(edit, "edit sheet");
    // The coordinate fields describe their forms, not a particular city's coordinates.
    for (QLineEdit* field : {edit->latitudeField(), edit->longitudeField()}) {
        const QString said =
            QAccessible::queryAccessibleInterface(field)->text(QAccessible::Description);
        EXPECT_FALSE(said.contains("51") || said.contains("0°7")) << said.toStdString();
    }
    edit->reject();
}

// A slider says the time of day it stands for; its position is still a number.
TEST(AccessibleTree, SlidersSayTheTimeTheyStandFor) {
    ShownInterface shown;
    for (int tag : {AlmanacPaneTag, SchedulesPaneTag}) {
        shown.palette->toolbarButtonAction(tag);
        QApplication::processEvents();
        auto* slider = shown.palette->contentView()->findChild<QSlider*>("timeSlider");
        ASSERT_TRUE(slider);
        // One step is five minutes: 150 × 5 = 750 minutes, or 12 h 30 min. Step 151 below is 755
        // minutes, 12:35.
        slider->setValue(150); // 12:30
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(slider);
        EXPECT_EQ(face->role(), QAccessible::Slider);
        const QString said = face->text(QAccessible::Value);
        EXPECT_TRUE(said.contains("12:30")) << said.toStdString();
        ASSERT_TRUE(face->valueInterface());
        EXPECT_EQ(face->valueInterface()->currentValue().toInt(), 150);
        // The other direction: a value set by the reader has to move the real slider and change
        // the spoken time with it.
        face->valueInterface()->setCurrentValue(151);
        EXPECT_EQ(slider->value(), 151);
        EXPECT_TRUE(face->text(QAccessible::Value).contains("12:35"));
    }
}

// The palette's pane buttons and the Preferences pages switch by mouse, by key and by a screen
// reader's action, and the button checked is always the page shown.
TEST(AccessibleTree, PaneButtonsAndPreferencesPagesSwitchByKeyAndByAction) {
    ShownInterface shown;
    PaletteController& palette = *shown.palette;
    QToolBar* bar = palette.toolbar();
    // Starts on a page other than Weather, so that the first toggle is a real change.
    palette.toolbarButtonAction(AlmanacPaneTag);
    QToolButton* weather = paneButton(bar, palette.toolbarItem(WeatherPaneTag));
    QToolButton* map = paneButton(bar, palette.toolbarItem(MapPaneTag));
    QToolButton* almanac = paneButton(bar, palette.toolbarItem(AlmanacPaneTag));
    ASSERT_TRUE(weather && map && almanac);
    EXPECT_TRUE(weather->focusPolicy() & Qt::TabFocus);

    doAccessibleAction(weather, QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(palette.selectedItemTag(), WeatherPaneTag);
    EXPECT_EQ(checkedButtons(bar), QList<QToolButton*>{weather});
    // Toggling the page shown leaves it shown and checked.
    doAccessibleAction(weather, QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(palette.selectedItemTag(), WeatherPaneTag);
    EXPECT_EQ(checkedButtons(bar), QList<QToolButton*>{weather});
    doAccessibleAction(map, QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(palette.selectedItemTag(), MapPaneTag);
    EXPECT_EQ(palette.contentView()->objectName(), "Map");
    EXPECT_EQ(checkedButtons(bar), QList<QToolButton*>{map});

    // Keyboard focus takes effect only in an active window, and the key presses below rely on
    // QApplication::focusWidget().
    palette.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(palette.window()));
    almanac->setFocus(Qt::TabFocusReason);
    QTest::keyClick(almanac, Qt::Key_Space);
    EXPECT_EQ(palette.selectedItemTag(), AlmanacPaneTag);
    EXPECT_EQ(checkedButtons(bar), QList<QToolButton*>{almanac});
    QTest::keyClick(almanac, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(palette.selectedItemTag(), SchedulesPaneTag);
    // Sent to the current focus widget, since changing the pane may have moved the focus away from
    // the Almanac button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(palette.selectedItemTag(), AlmanacPaneTag);

    PreferencesController& prefs = PreferencesController::preferencesController().showWindow();
    // Chosen explicitly so that the result does not depend on the page shown last.
    prefs.toolbarButtonAction(PreferencesController::GeneralPane);
    ASSERT_TRUE(QTest::qWaitForWindowActive(prefs.window()));
    QToolBar* pages = prefs.toolbar();
    QToolButton* general = nullptr;
    QToolButton* updates = nullptr;
    for (QAction* item : pages->actions()) {
        if (item->objectName() == "General") general = paneButton(pages, item);
        if (item->objectName() == "Updates") updates = paneButton(pages, item);
    }
    ASSERT_TRUE(general && updates);
    doAccessibleAction(updates, QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(prefs.contentView(), prefs.updatesView());
    EXPECT_EQ(checkedButtons(pages), QList<QToolButton*>{updates});
    // Ctrl+Tab leads from Updates to General and Ctrl+PageDown below leads back to Updates, so the
    // two presses make a round trip.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(prefs.contentView(), prefs.generalView());
    EXPECT_EQ(checkedButtons(pages), QList<QToolButton*>{general});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(prefs.contentView(), prefs.updatesView());
    // Tab reaches the page buttons, and Space on one shows its page.
    QList<QWidget*> reached;
    // Each press starts from the widget the last one reached, following the tab order. The limit
    // of 12 ends the loop if General is never reached, and the assertion then reports it.
    for (int i = 0; i < 12 && !reached.contains(general); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget();
    }
    ASSERT_TRUE(reached.contains(general));
    // Updates is the page shown at this point, so Space has to cause a real switch.
    QTest::keyClick(general, Qt::Key_Space);
    EXPECT_EQ(prefs.contentView(), prefs.generalView());
    prefs.window()->close();
}
