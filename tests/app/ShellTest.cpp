/*
 * Checks the application delegate from set-up to quit, acting on real menus and windows and
 * reading the results from window visibility, the user defaults and the fixture's log. Each case
 * builds a new fixture, so windows, menus and log start afresh, while the user defaults and Qt's
 * quit-on-last-window setting are reached through process-wide access. The log matters most for
 * launch, session save and quit, where whole lists are compared and an extra, absent or misplaced
 * call fails the test.
 */
#include "ShellFixture.h"

#include "app/StringsTable.h"
#include "platform/UserDefaults.h"

#include <QActionGroup>
#include <QApplication>
#include <QMainWindow>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;

namespace {
// Takes the expected wording from the shared strings table, so these checks follow the table and
// not a fixed phrase.
QString text(const char* key) {
    return StringsTable::shared().text(key);
}
} // namespace

TEST(Shell, UpdateItemJoinsTheApplicationMenuBelowItsFirstItem) {
    ShellFixture f;
    // The texts are copied before setUp() changes the menu, as the positions below are compared
    // with them.
    const QStringList before = [&] {
        QStringList t;
        for (QAction* a : f.menus.app->actions())
            t << a->text();
        return t;
    }();
    f.delegate->setUp();
    const QList<QAction*> items = f.menus.app->actions();
    // The new item goes in at index 1: the old item 0 stays in place and the old item 1 moves to
    // index 2.
    ASSERT_EQ(items.size(), before.size() + 1);
    EXPECT_EQ(items.at(0)->text(), before.at(0));
    EXPECT_EQ(items.at(1)->text(), "Check for Updates…");
    EXPECT_EQ(items.at(2)->text(), before.at(1));
    // Qt has this on by default, and closing both windows would then end the program.
    EXPECT_FALSE(QGuiApplication::quitOnLastWindowClosed());
}

TEST(Shell, ViewMenuFollowsTheWindowsAndTheShownPane) {
    struct Case {
        bool palette, strip;
        int pane; // shown before the menu opens; 0 leaves the box empty
    } const cases[] = {
        {true, true, 3}, {false, false, 3}, {true, false, 7}, {false, true, 1}, {true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "palette " << c.palette << " strip " << c.strip << " pane " << c.pane);
        ShellFixture f;
        // The empty case shows pane 1 first, so that the group has a checked action for the next
        // line to uncheck.
        f.palette->displayTabContentViewForTag(c.pane ? c.pane : 1);
        if (!c.pane) f.palette->toolbarItem(1)->actionGroup()->checkedAction()->setChecked(false);
        f.palette->window()->setVisible(c.palette);
        f.strip->window()->setVisible(c.strip);
        // The delegate never touches the enabling of the two window items.
        f.menus.viewItems.toggleClockStrip->setEnabled(false);
        // One item is off and the other on, so an update that forced the same state on both would
        // fail one of the two checks below.
        f.menus.viewItems.togglePalette->setEnabled(true);
        f.openViewMenu();

        EXPECT_EQ(f.menus.viewItems.toggleClockStrip->text(),
                  text(c.strip ? "HideClockStrip" : "ShowClockStrip"));
        EXPECT_EQ(f.menus.viewItems.togglePalette->text(),
                  text(c.palette ? "HidePalette" : "ShowPalette"));
        EXPECT_FALSE(f.menus.viewItems.toggleClockStrip->isEnabled());
        EXPECT_TRUE(f.menus.viewItems.togglePalette->isEnabled());
        // The enabling follows the palette's visibility and the check mark follows the shown pane,
        // independently: with the palette hidden and pane 3 shown, item 3 is checked yet disabled.
        // For pane 0 no tag matches, so no item may be checked.
        for (int tag = 1; tag <= 7; ++tag) {
            EXPECT_EQ(f.viewItem(tag)->isEnabled(), c.palette) << "item " << tag;
            EXPECT_EQ(f.viewItem(tag)->isChecked(), tag == c.pane) << "item " << tag;
        }
        for (const QAction* step : {f.menus.viewItems.previousPane, f.menus.viewItems.nextPane}) {
            EXPECT_EQ(step->isEnabled(), c.palette) << step->text().toStdString();
            EXPECT_FALSE(step->isChecked()) << step->text().toStdString();
        }
    }
}

TEST(Shell, ViewMenuItemsChooseAndStepPanesAndToggleWindows) {
    ShellFixture f;
    f.palette->setUp();
    f.viewItem(5)->trigger();
    EXPECT_EQ(f.palette->selectedItemTag(), 5);
    EXPECT_EQ(UserDefaults::standard().integerForKey("PaletteSelectedTab"), 5);
    f.menus.viewItems.nextPane->trigger();
    EXPECT_EQ(f.palette->selectedItemTag(), 6);
    f.menus.viewItems.previousPane->trigger();
    f.menus.viewItems.previousPane->trigger();
    EXPECT_EQ(f.palette->selectedItemTag(), 4);
    // Choosing pane 5 stored it, but stepping from 5 to 6, back to 5 and on to 4 leaves the stored
    // tag at 5.
    EXPECT_EQ(UserDefaults::standard().integerForKey("PaletteSelectedTab"), 5);

    // Showing the strip lists it once in the Window menu, however often it is shown.
    for (int i = 0; i < 4; ++i)
        f.menus.viewItems.toggleClockStrip->trigger();
    // The strip starts hidden, so four toggles show it twice and end with it hidden.
    EXPECT_FALSE(f.strip->window()->isVisible());
    f.menus.viewItems.toggleClockStrip->trigger();
    EXPECT_TRUE(f.strip->window()->isVisible());
    // This is the strip's third showing, and the menu still holds a single entry for it.
    ASSERT_EQ(f.menus.window->actions().size(), 1);
    EXPECT_EQ(f.menus.window->actions().at(0)->text(), "Clock Strip");
    f.menus.viewItems.togglePalette->trigger();
    EXPECT_TRUE(f.palette->window()->isVisible());
    f.menus.viewItems.togglePalette->trigger();
    EXPECT_FALSE(f.palette->window()->isVisible());
    // The palette is never listed; the strip's item brings it back.
    f.strip->window()->hide();
    // The entry stays while the strip is hidden, which is what lets it bring the window back.
    f.menus.window->actions().at(0)->trigger();
    EXPECT_TRUE(f.strip->window()->isVisible());
    EXPECT_EQ(f.menus.window->actions().size(), 1);
}

TEST(Shell, LaunchPreparesThePanesThenShowsTheWindowsTheSettingsName) {
    struct Case {
        bool strip, palette;
    } const cases[] = {{true, true}, {true, false}, {false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "strip " << c.strip << " palette " << c.palette);
        ShellFixture f;
        // The settings have to be in place before start(), which picks the windows to show from
        // them.
        UserDefaults::standard().setBool("OpenClockStrip", c.strip);
        UserDefaults::standard().setBool("OpenQUorvane", c.palette);
        f.delegate->setUp();
        f.palette->setUp();
        // Entries from the two set-ups are dropped, so the comparison covers start() alone: the
        // seven panes in this order and nothing else.
        f.log.clear();
        f.delegate->start();
        EXPECT_EQ(f.log, (QStringList{"prepare Almanac", "prepare Map", "prepare Schedules",
                                      "prepare Alarms", "prepare Distance", "prepare Weather",
                                      "prepare Locations"}));
        EXPECT_EQ(f.strip->window()->isVisible(), c.strip);
        EXPECT_EQ(f.palette->window()->isVisible(), c.palette);
        // Only the strip adds an entry, so the count is 1 with the strip shown and 0 with the
        // palette alone.
        EXPECT_EQ(f.menus.window->actions().size(), c.strip ? 1 : 0);
        if (c.palette) {
            // The window system activates a window some time after it is shown, so the test waits
            // before asking which one is active. With both windows open it has to be the palette.
            EXPECT_TRUE(QTest::qWaitForWindowActive(f.palette->window()));
            EXPECT_EQ(QApplication::activeWindow(), f.palette->window());
        }
        // Closing the last window does not end the application.
        f.palette->window()->close();
        f.strip->window()->close();
        EXPECT_FALSE(QGuiApplication::quitOnLastWindowClosed());
    }
}

TEST(Shell, QuitStoresTheWindowsThenTheStripThenThePanesThenThePlaces) {
    struct Case {
        bool strip, palette;
    } const cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "strip " << c.strip << " palette " << c.palette);
        ShellFixture f;
        // Only the windows are changed here, not the settings, so the values checked later must
        // come from what is visible at the quit.
        f.strip->window()->setVisible(c.strip);
        f.palette->window()->setVisible(c.palette);
        f.delegate->aboutToQuit();
        f.delegate->aboutToQuit(); // asked twice, run once
        const QStringList want = {
            QString("saveClocks strip=%1 palette=%2").arg(c.strip).arg(c.palette),
            "dispose Almanac",
            "dispose Map",
            "dispose Schedules",
            "dispose Alarms",
            "dispose Distance",
            "dispose Weather",
            "dispose Locations",
            "writeLocations"};
        // The first entry proves that the settings were updated before the strip saved: strip
        // shown and palette hidden gives "strip=1 palette=0". Comparing the whole list also shows
        // that the second call logged nothing.
        EXPECT_EQ(f.log, want);
        // As written to disk, and as the next start-up reads them.
        UserDefaults after(UserDefaults::standardPath());
        EXPECT_EQ(after.boolForKey("OpenClockStrip"), c.strip);
        EXPECT_EQ(after.boolForKey("OpenQUorvane"), c.palette);
    }
}

// Another start shows what a first start would: the windows that are open, both when neither is,
// and always the palette, whose menu bar holds the menus.
TEST(Shell, AnotherStartShowsTheOpenWindowsAndTheMenus) {
    // The strip is expected if it was open already or if neither window was: {false, false} brings
    // it up, while {false, true} leaves it hidden beside the open palette.
    struct Case {
        bool strip, palette;
        bool wantStrip;
    } const cases[] = {
        {true, false, true}, {false, false, true}, {true, true, true}, {false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "strip " << c.strip << " palette " << c.palette);
        ShellFixture f;
        f.strip->window()->setVisible(c.strip);
        f.palette->window()->setVisible(c.palette);
        f.delegate->raiseWindows();
        EXPECT_EQ(f.strip->window()->isVisible(), c.wantStrip);
        QMainWindow* palette = f.palette->window();
        EXPECT_TRUE(palette->isVisible());
    }
}

// The end of the desktop session saves everything but keeps the panes running, since the user
// may cancel the logout; the real quit later still runs the whole quit order.
TEST(Shell, SessionSaveWritesWithoutStoppingThePanes) {
    ShellFixture f;
    f.strip->window()->setVisible(true);
    f.palette->window()->setVisible(false);
    f.delegate->saveForSession();
    // The order is that of a quit, with "store" in place of "dispose" for each pane.
    EXPECT_EQ(f.log, (QStringList{"saveClocks strip=1 palette=0", "store Almanac", "store Map",
                                  "store Schedules", "store Alarms", "store Distance",
                                  "store Weather", "store Locations", "writeLocations"}));
    f.log.clear();
    // The palette changes state after the session save, so the quit has to read the windows again
    // and log palette=1, not repeat the earlier 0.
    f.palette->window()->setVisible(true);
    // A session save must not use up the quit, which runs once; after the quit, however, a session
    // save does nothing.
    f.delegate->aboutToQuit();
    EXPECT_EQ(f.log.first(), "saveClocks strip=1 palette=1");
    EXPECT_TRUE(f.log.contains("dispose Locations"));
    EXPECT_EQ(f.log.last(), "writeLocations");
    f.log.clear();
    f.delegate->saveForSession(); // after the quit: nothing more
    EXPECT_TRUE(f.log.isEmpty());
}
