#include "ShellFixture.h"

#include "app/AboutController.h"
#include "app/MenuKeys.h"
#include "app/PreferencesController.h"
#include "app/StringsTable.h"
#include "app/WindowOrdering.h"
#include "palette/PaneTag.h"
#include "platform/UserDefaults.h"

#include <QActionGroup>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;

namespace {

QString text(const char* key) {
    return StringsTable::shared().text(key);
}

void showActive(QWidget* window) {
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

// A key pressed where a person's keys go: the focus widget, else the active window.
void press(QWidget* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != window) target = window;
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

} // namespace

// A minimised window counts as hidden; every way of showing it brings it back.
TEST(WindowStates, AMinimisedWindowIsHiddenForTheMenusAndComesBackWhenShown) {
    enum Window { Strip, Palette };
    enum Way { ViewMenu, WindowMenu, AnotherStart };
    const struct Case {
        Window window;
        Way way;
    } cases[] = {{Strip, ViewMenu},
                 {Strip, WindowMenu},
                 {Strip, AnotherStart},
                 {Palette, ViewMenu},
                 {Palette, AnotherStart}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "window " << c.window << " way " << c.way);
        ShellFixture f;
        f.delegate->start(); // both shown; the strip is listed
        QWidget* window = c.window == Strip ? f.strip->window() : f.palette->window();
        QAction* toggle = c.window == Strip ? f.menus.viewItems.toggleClockStrip
                                            : f.menus.viewItems.togglePalette;
        const char* hide = c.window == Strip ? "HideClockStrip" : "HidePalette";
        const char* show = c.window == Strip ? "ShowClockStrip" : "ShowPalette";

        window->showMinimized();
        f.openViewMenu();
        EXPECT_EQ(toggle->text(), text(show));
        if (c.window == Palette) {
            EXPECT_FALSE(f.viewItem(AlmanacPaneTag)->isEnabled());
        }

        if (c.way == ViewMenu) toggle->trigger();
        if (c.way == WindowMenu) f.menus.window->actions().at(0)->trigger();
        if (c.way == AnotherStart) f.delegate->raiseWindows();
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(window->isMinimized());
        f.openViewMenu();
        EXPECT_EQ(toggle->text(), text(hide));
    }
}

TEST(WindowStates, AMinimisedWindowIsStoredAsHiddenAtQuit) {
    ShellFixture f;
    f.delegate->start();
    f.strip->window()->showMinimized();
    f.delegate->aboutToQuit();
    UserDefaults after(UserDefaults::standardPath());
    EXPECT_FALSE(after.boolForKey("OpenClockStrip"));
    EXPECT_TRUE(after.boolForKey("OpenQUorvane"));
}

TEST(WindowStates, ThePaneItemsAreOneGroupOfRadioItemsThatFollowsTheShownPane) {
    ShellFixture f;
    f.palette->setUp();
    f.palette->window()->show(); // the pane items work while the palette shows
    const QActionGroup* group = f.viewItem(AlmanacPaneTag)->actionGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->isExclusive());
    EXPECT_EQ(group->actions().size(), 7);
    for (int tag = AlmanacPaneTag; tag <= MapPaneTag; ++tag)
        EXPECT_EQ(f.viewItem(tag)->actionGroup(), group);
    // Chosen through the toolbar: the menu's mark follows when the menu opens.
    f.clickToolbarItem(WeatherPaneTag);
    f.openViewMenu();
    EXPECT_EQ(group->checkedAction(), f.viewItem(WeatherPaneTag));
    f.viewItem(MapPaneTag)->trigger();
    EXPECT_EQ(f.palette->selectedItemTag(), MapPaneTag);
    EXPECT_EQ(group->checkedAction(), f.viewItem(MapPaneTag));
}

TEST(WindowStates, EveryMenuHasAMnemonic) {
    ShellFixture f;
    f.delegate->setUp();
    for (const QMenu* menu : {f.menus.app.get(), f.menus.view.get(), f.menus.window.get()}) {
        EXPECT_TRUE(menu->title().contains('&')) << menu->title().toStdString();
        QStringList letters;
        for (const QAction* item : menu->actions()) {
            const qsizetype at = item->text().indexOf('&');
            if (at >= 0) letters << item->text().mid(at + 1, 1).toLower();
        }
        EXPECT_EQ(QSet<QString>(letters.begin(), letters.end()).size(), letters.size())
            << letters.join(',').toStdString();
    }
}

// The menus' keys work whichever of our windows has the focus, not only the palette.
TEST(WindowKeys, MenuKeysWorkInTheStripAndTheAboutWindow) {
    ShellFixture f;
    f.delegate->setUp();
    MenuKeys keys({f.menus.app.get(), f.menus.view.get(), f.menus.window.get()});
    QAction* quit = nullptr;
    for (QAction* item : f.menus.app->actions())
        if (item->shortcut() == QKeySequence("Ctrl+Q")) quit = item;
    ASSERT_NE(quit, nullptr);
    // Only the quit item's signal is watched: the quit itself is not wanted in a test.
    quit->disconnect();
    QSignalSpy quits(quit, &QAction::triggered);

    AboutController::aboutController().showWindow();
    QWidget* about = AboutController::aboutController().window();
    for (QWidget* window : {f.strip->window(), about}) {
        SCOPED_TRACE(window->objectName().toStdString());
        f.palette->window()->hide();
        showActive(window);
        quits.clear();
        press(window, Qt::Key_Q, Qt::ControlModifier);
        EXPECT_EQ(quits.count(), 1);
        press(window, Qt::Key_Comma, Qt::ControlModifier);
        QWidget* prefs = PreferencesController::preferencesController().window();
        ASSERT_NE(prefs, nullptr);
        EXPECT_TRUE(prefs->isVisible());
        prefs->hide();
    }
    about->hide();
}

// Ctrl+W closes each of our windows, whatever the window manager offers; Escape closes About and
// Preferences but never the palette, where it is meant for a field.
TEST(WindowKeys, CtrlWClosesEveryWindowAndEscapeAllButThePalette) {
    ShellFixture f;
    AboutController::aboutController().showWindow();
    PreferencesController::preferencesController().showWindow();
    struct Case {
        QWidget* window;
        bool escapeCloses;
    };
    const Case cases[] = {{f.palette->window(), false},
                          {AboutController::aboutController().window(), true},
                          {PreferencesController::preferencesController().window(), true}};
    const QKeyCombination keys[] = {Qt::Key_Escape, Qt::ControlModifier | Qt::Key_W};
    for (const Case& c : cases) {
        for (const QKeyCombination key : keys) {
            SCOPED_TRACE(testing::Message() << c.window->objectName().toStdString() << " key "
                                            << QKeySequence(key).toString().toStdString());
            showActive(c.window);
            press(c.window, key.key(), key.keyboardModifiers());
            const bool closes = key.key() == Qt::Key_W || c.escapeCloses;
            EXPECT_EQ(c.window->isVisible(), !closes);
            c.window->hide();
        }
    }
}

// Escape on every pane of the palette, wherever the focus is, leaves the palette open.
TEST(WindowKeys, EscapeInAnyPaneKeepsThePaletteOpen) {
    ShellFixture f;
    QMainWindow* palette = f.palette->window();
    for (const PaneTag tag : kPaneOrder) {
        SCOPED_TRACE(paneIdentifier(tag).toStdString());
        f.palette->displayTabContentViewForTag(tag);
        showActive(palette);
        f.viewOf(tag)->setFocus();
        press(palette, Qt::Key_Escape);
        EXPECT_TRUE(palette->isVisible());
    }
}

// On a screen too small for the panes the palette still fits, and its pane scrolls; a window
// that cannot shrink enough keeps its top-left corner, with its title and menus, on the screen.
TEST(WindowStates, WindowsAreKeptInsideTheScreensAvailableArea) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ShellFixture f;
    f.viewOf(SchedulesPaneTag)->setMinimumSize(area.size() + QSize(700, 500));
    f.palette->displayTabContentViewForTag(SchedulesPaneTag);
    QMainWindow* palette = f.palette->window();
    palette->resize(palette->size().expandedTo(palette->sizeHint()));
    ASSERT_GT(palette->width(), area.width());
    centreWindow(palette);
    palette->show();
    // Its frame, known once it is on screen (as with a window manager), is fitted in too.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(palette));
    EXPECT_TRUE(area.contains(palette->frameGeometry()));

    QWidget stubborn;
    stubborn.setMinimumSize(area.size() + QSize(50, 50));
    centreWindow(&stubborn);
    EXPECT_EQ(stubborn.frameGeometry().topLeft(), area.topLeft());
}
