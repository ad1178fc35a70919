#include "strip/StripWindow.h"

#include "places/AccessibleRole.h"
#include "places/WindowCloseKeys.h"
#include "strip/StripWindowChrome.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>

namespace qv {

StripWindow::StripWindow()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      titleView_(new StripWindowTitleView(this)), growView_(new StripWindowGrowView(this)) {
    setObjectName(QStringLiteral("StripWindow"));
    setAccessibleRole(this, QAccessible::Window); // before the title tells any reader of it
    setWindowTitle(tr("Clock Strip"));
    closeWithStandardKeys(this, EscapeKey::Ignored);
    setMinimumWidth(kTitleBarSize + kGrowBoxSize + 100);
    // The clocks are laid out for this height: the strip grows and shrinks in width only,
    // whatever a window manager or another program asks.
    setFixedHeight(kHeight);
    resize(kTitleBarSize + kGrowBoxSize + 100, kHeight);
}

void StripWindow::setFrame(const QRect& frame) {
    const QSize before = geometry().size();
    setGeometry(frame);
    if (isVisible()) repaint();
    if (geometry().size() != before) emit resized();
}

void StripWindow::setFloats(bool floats) {
    if (floats == this->floats()) return;
    const bool shown = isVisible();
    const QRect frame = geometry();
    setWindowFlag(Qt::WindowStaysOnTopHint, floats); // hides the window
    setGeometry(frame);
    if (shown) show();
}

void StripWindow::resizeEvent(QResizeEvent*) {
    titleView_->setGeometry(0, 0, kTitleBarSize, height());
    growView_->setGeometry(width() - kGrowBoxSize, 0, kGrowBoxSize, height());
    raiseChrome();
}

void StripWindow::raiseChrome() {
    titleView_->raise();
    growView_->raise();
}

void StripWindow::contextMenuEvent(QContextMenuEvent* event) {
    emit contextMenuRequested(event->globalPos());
    event->accept();
}

void StripWindow::keyPressEvent(QKeyEvent* event) {
    // The strip has no menu bar: F10 opens its menu, which holds the application's menus.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::NoModifier) {
        emit contextMenuRequested(mapToGlobal(QPoint(0, height())));
        return;
    }
    QWidget::keyPressEvent(event);
}

void StripWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
}

} // namespace qv
