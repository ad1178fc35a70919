#include "ShellFixture.h"

#include "app/AboutController.h"
#include "app/MenuKeys.h"
#include "app/PreferencesController.h"
#include "app/StringsTable.h"
#include "app/WindowFrames.h"
#include "app/WindowOrdering.h"
#include "palette/PaneTag.h"
#include "platform/UserDefaults.h"
#include "support/TempHome.h"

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

// The program's own start shows the palette once the strip has painted; a quit before that
// still stores the palette as open, with its panes' settings.
TEST(WindowStates, ThePaletteComesAfterTheStripsFirstPaintAndAQuitBeforeItKeepsItOpen) {
    {
        ShellFixture f;
        f.delegate->start(AppDelegate::PaletteStart::AfterTheStripsFirstPaint);
        EXPECT_TRUE(f.strip->window()->isVisible());
        EXPECT_FALSE(f.palette->window()->isVisible());
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.palette->window()->isVisible(); }, 5000));
    }
    ShellFixture f;
    f.delegate->start(AppDelegate::PaletteStart::AfterTheStripsFirstPaint);
    ASSERT_FALSE(f.palette->window()->isVisible());
    f.delegate->aboutToQuit();
    UserDefaults after(UserDefaults::standardPath());
    EXPECT_TRUE(after.boolForKey("OpenClockStrip"));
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
    for (const int tag : kPaneTagsInReadingOrder)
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

// A stored frame comes back as it was where a screen holds it; otherwise it is moved (and shrunk
// where it must be) onto the screen it overlaps most, or the first when the screen it was on has
// gone.
TEST(WindowFrames, AFrameIsKeptOrPulledBackOntoTheScreens) {
    const QRect big(0, 0, 1920, 1170), small(0, 0, 1024, 740), right(1920, 0, 1280, 1000);
    const struct Case {
        const char* what;
        QRect frame;
        QList<QRect> areas;
        QRect want;
    } cases[] = {
        {"inside", {700, 350, 900, 650}, {big}, {700, 350, 900, 650}},
        {"on a smaller screen", {700, 350, 900, 650}, {small}, {124, 90, 900, 650}},
        {"larger than the screen", {100, 50, 1600, 900}, {small}, {0, 0, 1024, 740}},
        {"on the second screen", {2500, 100, 600, 400}, {big, right}, {2500, 100, 600, 400}},
        {"across both screens", {1800, 100, 600, 400}, {big, right}, {1920, 100, 600, 400}},
        {"second screen gone", {2500, 100, 600, 400}, {small}, {424, 100, 600, 400}},
        {"left of every screen", {-900, -300, 500, 200}, {big, right}, {0, 0, 500, 200}},
        {"no screen", {-900, -300, 500, 200}, {}, {-900, -300, 500, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(frameKeptOnScreens(c.frame, c.areas), c.want);
    }
}

// Frames restored on a small screen never leave the strip wholly behind the palette.
TEST(WindowFrames, RestoredFramesDoNotHideTheStripBehindThePalette) {
    const QRect small(0, 0, 1024, 740);
    const QSize least(600, 400);
    const struct Case {
        const char* what;
        MainFrames frames;
        MainFrames want;
    } cases[] = {
        {"apart",
         {{10, 700, 400, 42}, {100, 80, 760, 540}},
         {{10, 700, 400, 42}, {100, 80, 760, 540}}},
        {"partly over",
         {{600, 600, 600, 42}, {100, 80, 760, 540}},
         {{600, 600, 600, 42}, {100, 80, 760, 540}}},
        {"behind, room above",
         {{200, 300, 400, 42}, {100, 120, 760, 540}},
         {{200, 42, 400, 42}, {100, 120, 760, 540}}},
        {"behind, room below",
         {{200, 300, 400, 42}, {100, 40, 760, 540}},
         {{200, 584, 400, 42}, {100, 40, 760, 540}}},
        {"behind a palette filling the screen",
         {{200, 300, 400, 42}, {0, 30, 1024, 710}},
         {{200, 0, 400, 42}, {0, 78, 1024, 662}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MainFrames got = mainFramesClearOfEachOther(c.frames, small, least);
        EXPECT_EQ(got.strip, c.want.strip);
        EXPECT_EQ(got.palette, c.want.palette);
    }
    const MainFrames tall =
        mainFramesClearOfEachOther({{200, 300, 400, 42}, {0, 30, 1024, 710}}, small, {600, 700});
    EXPECT_EQ(tall.palette, QRect(0, 78, 1024, 700)); // the palette's least height holds
}

// Both windows come back where the user left them at the last quit, the palette at its size too.
TEST(WindowFrames, WindowsComeBackWhereTheyWereLeft) {
    ShellFixture f;
    QWidget* strip = f.strip->window();
    QMainWindow* palette = f.palette->window();
    strip->setGeometry(235, 520, 300, 42); // below the palette: neither hides the other
    palette->move(100, 60);
    palette->resize(560, 430);
    f.delegate->aboutToQuit();

    // The next start: the windows where they first go, the settings as read from the disk.
    strip->move(30, 30);
    palette->resize(720, 520);
    centreWindow(palette);
    UserDefaults::standard().reload();
    f.delegate->start();
    EXPECT_EQ(strip->pos(), QPoint(235, 520));
    EXPECT_EQ(palette->pos(), QPoint(100, 60));
    EXPECT_EQ(palette->size(), QSize(560, 430));
}

// Frames left on a larger screen, or on one that went away, are pulled back onto this one; a
// damaged frame leaves the window where it starts.
TEST(WindowFrames, FramesOffTheScreensArePulledBackAndDamagedOnesIgnored) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ShellFixture f;
    UserDefaults& d = UserDefaults::standard();
    d.setObject("StripWindowFrame", QString("%1 200 300 42").arg(area.right() + 2000));
    d.setObject("PaletteWindowFrame", QString("300 %1 %2 %3")
                                          .arg(area.bottom() - 100)
                                          .arg(area.width() + 400)
                                          .arg(area.height() / 2));
    f.delegate->start();
    EXPECT_TRUE(area.contains(f.strip->window()->frameGeometry()));
    EXPECT_TRUE(area.contains(f.palette->window()->frameGeometry()));

    for (const char* damaged : {"12 x 40 40", "1 2 3", "10 10 -5 200", "1e9 0 100 100"}) {
        SCOPED_TRACE(damaged);
        ShellFixture g;
        UserDefaults::standard().setObject("PaletteWindowFrame", QString(damaged));
        g.palette->window()->move(40, 50);
        const QSize before = g.palette->window()->size();
        g.delegate->start();
        EXPECT_EQ(g.palette->window()->pos(), QPoint(40, 50));
        EXPECT_EQ(g.palette->window()->size(), before);
    }
}

// A damaged frame of any size is quoted in the log only in part.
TEST(WindowFrames, ADamagedFrameIsQuotedOnlyInPart) {
    TempHome home;
    UserDefaults::standard().reload();
    const QString huge = "1 2 3 " + QString(1 << 20, '4');
    UserDefaults::standard().setObject("TestWindowFrame", huge);
    static QStringList said;
    said.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { said << text; });
    QWidget window;
    EXPECT_FALSE(restoreWindowFrame(&window, "TestWindowFrame", true));
    qInstallMessageHandler(previous);
    ASSERT_EQ(said.size(), 1);
    EXPECT_LT(said.first().size(), 300);
    EXPECT_TRUE(said.first().contains(QString::number(huge.size()) + " characters"))
        << said.first().left(300).toStdString();
    UserDefaults::standard().reload();
}
