#include "app/CursorBlinkTimeout.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStyleHints>
#include <QTest>
#include <QTimerEvent>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace qv;

namespace {

// Whether a text field's cursor blinks: the field's text control runs the blink's timer.
bool blinks(const QWidget* field) {
    for (QObject* part : field->findChildren<QObject*>())
        if (QByteArray(part->metaObject()->className()).endsWith("Control") &&
            !QAbstractEventDispatcher::instance()->registeredTimers(part).isEmpty())
            return true;
    return false;
}

int flashTime() {
    return QGuiApplication::styleHints()->cursorFlashTime();
}

// The wait for input ends now, as it does when its interval is over.
void runOut(QTimer* timer) {
    ASSERT_TRUE(timer->isActive());
    QTimerEvent event(timer->timerId());
    QCoreApplication::sendEvent(timer, &event);
}

// A window with a line field and a text area, the line field focused.
struct CursorBlinkTimeoutTest : ::testing::Test {
    CursorBlinkTimeoutTest() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(line);
        layout->addWidget(area);
        window.show();
        window.activateWindow();
        [&] { ASSERT_TRUE(QTest::qWaitForWindowActive(&window)); }();
        line->setFocus();
    }
    const int desktopFlashTime = flashTime();
    QWidget window;
    QLineEdit* line = new QLineEdit;
    QPlainTextEdit* area = new QPlainTextEdit;
    CursorBlinkTimeout timeout;
};

} // namespace

TEST_F(CursorBlinkTimeoutTest, EveryFieldStopsBlinkingAfterTheTimeoutUntilTheNextKey) {
    ASSERT_GT(desktopFlashTime, 0); // the platform's cursor blinks
    EXPECT_EQ(timeout.timer()->interval(), 10'000);
    EXPECT_FALSE(timeout.isResting());
    EXPECT_TRUE(blinks(line));

    runOut(timeout.timer());
    EXPECT_TRUE(timeout.isResting());
    EXPECT_EQ(flashTime(), 0);
    EXPECT_FALSE(blinks(line));
    EXPECT_FALSE(timeout.timer()->isActive()); // nothing more to wait for until an input
    // Focus moved without input (by the program) finds the cursor resting too.
    area->setFocus();
    EXPECT_FALSE(blinks(area));

    QTest::keyClick(area, Qt::Key_A);
    EXPECT_FALSE(timeout.isResting());
    EXPECT_EQ(flashTime(), desktopFlashTime);
    EXPECT_TRUE(blinks(area));
    EXPECT_TRUE(timeout.timer()->isActive()); // the wait starts again at each input
    line->setFocus();
    EXPECT_TRUE(blinks(line));
}

TEST_F(CursorBlinkTimeoutTest, AnyKeyOrMouseInputWakesTheCursor) {
    const QPointF at(5, 5);
    const struct {
        const char* name;
        std::function<std::unique_ptr<QEvent>()> make;
    } inputs[] = {
        {"key",
         [] {
             return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b");
         }},
        {"click",
         [&] {
             return std::make_unique<QMouseEvent>(QEvent::MouseButtonPress, at, at, Qt::LeftButton,
                                                  Qt::LeftButton, Qt::NoModifier);
         }},
        {"move",
         [&] {
             return std::make_unique<QMouseEvent>(QEvent::MouseMove, at, at, Qt::NoButton,
                                                  Qt::NoButton, Qt::NoModifier);
         }},
        {"wheel",
         [&] {
             return std::make_unique<QWheelEvent>(at, at, QPoint(), QPoint(0, 120), Qt::NoButton,
                                                  Qt::NoModifier, Qt::NoScrollPhase, false);
         }},
    };
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.name);
        runOut(timeout.timer());
        ASSERT_FALSE(blinks(line));
        const std::unique_ptr<QEvent> event = input.make();
        QApplication::sendEvent(line, event.get());
        EXPECT_FALSE(timeout.isResting());
        EXPECT_TRUE(blinks(line));
    }
    // Other events, such as a repaint, are no input.
    runOut(timeout.timer());
    line->repaint();
    EXPECT_TRUE(timeout.isResting());
}

TEST_F(CursorBlinkTimeoutTest, GoneWhileResting_TheDesktopsBlinkComesBack) {
    {
        CursorBlinkTimeout other;
        runOut(other.timer());
        EXPECT_EQ(flashTime(), 0);
    }
    EXPECT_EQ(flashTime(), desktopFlashTime);
    EXPECT_TRUE(blinks(line));
}
