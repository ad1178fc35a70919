#include "strip/StripWindow.h"

#include "places/AccessibleRole.h"
#include "places/WindowCloseKeys.h"
#include "strip/StripWindowChrome.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace qv {

StripWindow::StripWindow()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      titleView_(new StripWindowTitleView(this)), growView_(new StripWindowGrowView(this)) {
    setObjectName(QStringLiteral("StripWindow"));
    setAccessibleRole(this, QAccessible::Window); // before the title tells any reader of it
    setWindowTitle(tr("Clock Strip"));
    closeWithStandardKeys(this, EscapeKey::Ignored);
    // The clocks are laid out for this height, and their count and width make the width: only
    // the grow box (through setFrame) changes the size, whatever a window manager or another
    // program asks.
    setFixedSize(kLeastWidth, kHeight);
}

void StripWindow::setFrame(const QRect& frame) {
    const QSize before = geometry().size();
    setFixedWidth(std::max(frame.width(), kLeastWidth));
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
