#include "app/CursorBlinkTimeout.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>

namespace qv {

namespace {
// What the user does with the keyboard, the mouse, a pen or a finger.
bool isInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TabletPress:
        return true;
    default:
        return false;
    }
}

// A flash time of 0 stops the blink of every text field, each one as it hears of the change;
// -1 gives the desktop's back.
void setFlashTime(int milliseconds) {
    QGuiApplication::styleHints()->setCursorFlashTime(milliseconds);
}
} // namespace

CursorBlinkTimeout::CursorBlinkTimeout(QObject* parent, int timeoutMs) : QObject(parent) {
    timer_.setSingleShot(true);
    timer_.setInterval(timeoutMs);
    connect(&timer_, &QTimer::timeout, this, [this] { rest(); });
    QCoreApplication::instance()->installEventFilter(this);
    timer_.start();
}

CursorBlinkTimeout::~CursorBlinkTimeout() {
    if (resting_) setFlashTime(-1);
}

bool CursorBlinkTimeout::eventFilter(QObject* watched, QEvent* event) {
    if (isInput(event->type())) wake();
    return QObject::eventFilter(watched, event);
}

void CursorBlinkTimeout::rest() {
    resting_ = true;
    setFlashTime(0);
}

void CursorBlinkTimeout::wake() {
    // The wait starts again at every input; one input reaches several objects in turn (its
    // window, the widget, the widget's parents), and each restarts it.
    timer_.start();
    if (!resting_) return;
    resting_ = false;
    setFlashTime(-1);
}

} // namespace qv
