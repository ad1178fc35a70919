/*
 * Drives a real strip window with made-up mouse and key events and checks where it ends up,
 * whether it is showing and what its controller reports. The fixture builds the controller over
 * the test places, shows the window at a known spot, and each test then works on the title bar,
 * the grow box or the window itself. Mouse events are sent straight to a widget with both a local
 * and a global position, which must agree with the window's present place. A drag is therefore a
 * press, one or more moves to global points, and a release.
 */
#include "strip/StripController.h"

#include "StripPlaces.h"
#include "strip/ColorPanel.h"
#include "strip/DigitalClockView.h"
#include "strip/StripWindow.h"
#include "strip/StripWindowChrome.h"

#include <QApplication>
#include <QColorDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Sends a mouse event at a point of `widget`, with the global position the window's place gives.
void mouse(QWidget* widget, QEvent::Type type, QPoint local, Qt::MouseButtons held) {
    const QPoint global =
        widget->window()->geometry().topLeft() + widget->mapTo(widget->window(), local);
    // Qt gives a move event no button of its own; the buttons held during it go in the separate
    // set. A release is the reverse: it names the left button, and callers pass none as held.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, global, button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}
// A move to a global position, as a drag goes beyond the widget.
void dragTo(QWidget* widget, QPoint global) {
    // Worked out anew from where the window is now, so the local and global positions still agree
    // after an earlier move has shifted or resized the window. The result may lie far outside the
    // widget.
    const QPoint local =
        global - widget->window()->geometry().topLeft() - widget->mapTo(widget->window(), QPoint());
    QMouseEvent event(QEvent::MouseMove, local, global, Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Holds a shown strip for each test. `places` must stay declared before `strip`, which is built
// from its gazetteer; members are destroyed in reverse order, so the controller goes first. The
// window stands 100 pixels in from the available area's corner, the starting point the drag tests
// count from.
struct StripWindowTest : ::testing::Test {
    StripPlaces places;
    StripController strip{*places.gazetteer};
    StripWindow* window = nullptr;
    StripWindowTitleView* title = nullptr;
    QRect visible = QGuiApplication::primaryScreen()->availableGeometry();
    StripWindowTest() {
        strip.setUp();
        window = strip.stripWindow();
        title = window->titleView();
        window->move(visible.topLeft() + QPoint(100, 100));
        window->show();
    }
};

TEST_F(StripWindowTest, IsBorderlessWithTheBarAndGrowBoxAtItsEnds) {
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(title->geometry(), QRect(0, 0, 12, 42));
    // Three clocks of 175 make 22 + 525 = 547 wide, so the grow box, 10 wide, starts at 537. With
    // a fourth clock it must follow the right edge to 712.
    EXPECT_EQ(window->growView()->geometry(), QRect(547 - 10, 0, 10, 42));
    strip.setNumberOfClocks(4);
    EXPECT_EQ(window->growView()->geometry(), QRect(22 + 4 * 175 - 10, 0, 10, 42));
}

TEST_F(StripWindowTest, TheCloseBoxClosesOnlyWhenPressAndReleaseAreBothInIt) {
    // Both points are in the 12 by 42 title bar: the first inside the close box, the second below
    // it.
    const QPoint inClose(6, 8), outside(6, 30);
    EXPECT_FALSE(title->hoveringCloseBox());
    mouse(title, QEvent::MouseMove, inClose, Qt::NoButton);
    EXPECT_TRUE(title->hoveringCloseBox());
    mouse(title, QEvent::MouseMove, outside, Qt::NoButton);
    EXPECT_FALSE(title->hoveringCloseBox());

    const QPoint before = window->pos();
    mouse(title, QEvent::MouseButtonPress, inClose, Qt::LeftButton);
    // A press in the close box counts as dragging too, although it must not move the window; the
    // release has to end that state even when it falls outside the box.
    EXPECT_TRUE(strip.isDragging());
    mouse(title, QEvent::MouseMove, outside, Qt::LeftButton);
    mouse(title, QEvent::MouseButtonRelease, outside, Qt::NoButton);
    EXPECT_FALSE(strip.isDragging());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->pos(), before); // a press in the close box never moves the window

    // The reverse order: a press outside followed by a release in the box must not close the strip
    // either.
    mouse(title, QEvent::MouseButtonPress, outside, Qt::LeftButton);
    mouse(title, QEvent::MouseButtonRelease, inClose, Qt::NoButton);
    EXPECT_TRUE(window->isVisible());

    mouse(title, QEvent::MouseButtonPress, inClose, Qt::LeftButton);
    mouse(title, QEvent::MouseButtonRelease, inClose, Qt::NoButton);
    EXPECT_FALSE(window->isVisible());

    // Shown again, a drag from outside the close box moves it afresh.
    window->show();
    // The global point under the pointer at the press. Moving the pointer 40, 20 from it must move
    // the window by the same amount from `before`, with nothing left over from the earlier
    // presses.
    const QPoint start = window->geometry().topLeft() + outside;
    mouse(title, QEvent::MouseButtonPress, outside, Qt::LeftButton);
    dragTo(title, start + QPoint(40, 20));
    mouse(title, QEvent::MouseButtonRelease, outside, Qt::NoButton);
    EXPECT_EQ(window->pos(), before + QPoint(40, 20));
}

TEST_F(StripWindowTest, DraggingKeepsTheWindowVerticallyOnTheScreen) {
    const QPoint grip(6, 30);
    const QPoint start = window->geometry().topLeft() + grip;
    mouse(title, QEvent::MouseButtonPress, grip, Qt::LeftButton);
    dragTo(title, start + QPoint(-300, -5000));
    EXPECT_EQ(window->y(), visible.top() - 1);          // at most 1 above the available area
    EXPECT_EQ(window->x(), visible.left() + 100 - 300); // no limit across
    // Offsets count from the press, not from the last move. Downwards the window stops with its
    // bottom edge level with the bottom of the available area.
    dragTo(title, start + QPoint(0, 5000));
    EXPECT_EQ(window->y() + window->height(), visible.top() + visible.height());
    mouse(title, QEvent::MouseButtonRelease, grip, Qt::NoButton);
}

TEST_F(StripWindowTest, TheGrowBoxResizesInWholeClockWidthsAndNeverInHeight) {
    StripWindowGrowView* grow = window->growView();
    const QPoint press(5, 30);
    const QPoint start = window->geometry().topLeft() + grow->mapTo(window, press);
    const QRect before = window->geometry();
    mouse(grow, QEvent::MouseButtonPress, press, Qt::LeftButton);
    // 547 + 100 proposes 647, and (647 - 22) / 3 gives whole clocks of 208, so the window becomes
    // 22 + 3 * 208 = 646 wide. The 37 pixels downwards are ignored.
    dragTo(grow, start + QPoint(100, 37));
    EXPECT_EQ(window->geometry(), QRect(before.topLeft(), QSize(646, 42)));
    // The third clock starts after the 12 pixels of title bar and two clocks. Its view is 43 high,
    // one more than the window.
    EXPECT_EQ(strip.clockControllers()[2]->clockView()->geometry(),
              QRect(12 + 2 * 208, 0, 208, 43));
    // The width is already stored here, while the button is still down.
    EXPECT_EQ(UserDefaults::standard().integerForKey("StripWindowClockWidth"), 208);
    // 547 - 1000 is below zero, so the clocks stop at their least width of 100 and the strip at
    // 322. The left edge stays put.
    dragTo(grow, start + QPoint(-1000, 0));
    EXPECT_EQ(window->geometry(), QRect(before.topLeft(), QSize(322, 42)));
}

TEST_F(StripWindowTest, ADoubleClickOutsideTheCloseBoxMinimises) {
    // Qt delivers a double click as press, release, double-click, release. The first pair alone
    // must leave the window as it is.
    mouse(title, QEvent::MouseButtonPress, {6, 30}, Qt::LeftButton);
    mouse(title, QEvent::MouseButtonRelease, {6, 30}, Qt::NoButton);
    EXPECT_FALSE(window->isMinimized());
    mouse(title, QEvent::MouseButtonDblClick, {6, 30}, Qt::LeftButton);
    mouse(title, QEvent::MouseButtonRelease, {6, 30}, Qt::NoButton);
    EXPECT_TRUE(window->windowState().testFlag(Qt::WindowMinimized));
}

TEST_F(StripWindowTest, TheCloseBoxIsNotDrawnWhenTheStripComesBack) {
    const QPoint inClose(6, 8);
    mouse(title, QEvent::MouseMove, inClose, Qt::NoButton);
    mouse(title, QEvent::MouseButtonPress, inClose, Qt::LeftButton);
    mouse(title, QEvent::MouseButtonRelease, inClose, Qt::NoButton);
    ASSERT_FALSE(window->isVisible());
    window->show();
    // No move event comes after the release to say the pointer has left, so the hover mark has to
    // be cleared without one.
    EXPECT_FALSE(title->hoveringCloseBox());
}

// With or without a window manager, Ctrl+W closes the strip and the colour panel its tiles open;
// Escape closes the panel but leaves the strip, a main window, open.
TEST_F(StripWindowTest, CtrlWClosesTheStripAndEscapeOnlyTheColourPanel) {
    QWidget* panel = &ColorPanel::shared();
    // Two targets times two keys make four rounds; only Escape on the strip leaves its target
    // showing.
    const QKeyCombination keys[] = {Qt::Key_Escape, Qt::ControlModifier | Qt::Key_W};
    for (QWidget* target : {static_cast<QWidget*>(window), panel}) {
        for (const QKeyCombination key : keys) {
            SCOPED_TRACE(testing::Message() << target->objectName().toStdString() << " "
                                            << QKeySequence(key).toString().toStdString());
            target->show();
            target->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(target));
            // Keys go to the focused widget, as real ones do, when it belongs to the target;
            // otherwise to the target itself, since focus may be missing or in another window.
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus && focus->window() == target ? focus : target, key.key(),
                            key.keyboardModifiers());
            const bool closes = key.key() == Qt::Key_W || target == panel;
            EXPECT_EQ(target->isVisible(), !closes);
            // Hides what Escape left open, so the next round starts from a hidden target again.
            target->hide();
        }
    }
}

// The clocks are laid out for one height, and make the width: a window manager (or another
// program) asking for another size changes nothing, while the clocks' count still sets the width.
TEST_F(StripWindowTest, TheStripsHeightAndWidthAreFixed) {
    EXPECT_EQ(window->minimumHeight(), StripWindow::kHeight);
    EXPECT_EQ(window->maximumHeight(), StripWindow::kHeight);
    const int width = window->width();
    EXPECT_EQ(window->minimumWidth(), width);
    EXPECT_EQ(window->maximumWidth(), width);
    // Too tall, too low, too wide and too narrow, in turn. Equal minimum and maximum sizes make Qt
    // bring each request back to the one size.
    for (const QSize asked :
         {QSize(width, 200), QSize(width, 10), QSize(width + 300, 42), QSize(width - 50, 42)}) {
        window->resize(asked);
        EXPECT_EQ(window->size(), QSize(width, StripWindow::kHeight));
    }
    const int clockWidth = strip.clockWidth();
    // A change of count has to move the fixed limits along with the size, or the old maximum would
    // hold the window back.
    strip.setNumberOfClocks(strip.clockCount() + 1);
    EXPECT_EQ(window->width(), width + clockWidth);
    EXPECT_EQ(window->maximumWidth(), width + clockWidth);
}

TEST_F(StripWindowTest, F10OpensTheStripsMenu) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_F10);
    // This line is reached with the menu still up, so F10 must open it without waiting for it to
    // close. It is hidden afterwards so that no popup outlasts the test.
    EXPECT_TRUE(strip.stripMenu()->isVisible());
    strip.stripMenu()->hide();
}

} // namespace
