/*
 * Draws the two ends of the frameless strip and turns mouse drags on them into window moves and
 * resizes. A press on the title bar settles whether it began in the close box, and until the
 * release the moves then either track that box or move the window. The grow box passes each
 * proposed size through StripWindow::snappedSize, which lets the controller lay out the clocks,
 * and then sets the frame. Both views are children of the window they act on.
 */
#include "strip/StripWindowChrome.h"

#include "strip/StripWindow.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>

namespace qv {

StripWindowTitleView::StripWindowTitleView(StripWindow* window) : QWidget(window), window_(window) {
    setObjectName(QStringLiteral("StripWindowTitleView"));
    // Without tracking, moves arrive only while a button is down, and the close box could not
    // appear on hover.
    setMouseTracking(true);
}

void StripWindowTitleView::paintEvent(QPaintEvent*) {
    const int w = width(), h = height();
    QPainter p(this);
    // Always drawn active, whether or not the window has the focus.
    const QPalette& pal = palette();
    QLinearGradient bar(0, 0, w, 0);
    bar.setColorAt(0, pal.color(QPalette::Active, QPalette::Button).lighter(108));
    bar.setColorAt(1, pal.color(QPalette::Active, QPalette::Button).darker(112));
    p.fillRect(rect(), bar);
    p.setPen(QPen(pal.color(QPalette::Active, QPalette::Dark), 0));
    p.drawLine(w - 1, 0, w - 1, h - 1);
    // A few grip dots below the close box.
    p.setPen(QPen(pal.color(QPalette::Active, QPalette::Mid), 0));
    // At the strip's height of 42 this puts dots at y 20, 23, 26, 29, 32 and 35.
    for (int y = 20; y < h - 4; y += 3)
        p.drawPoint(w / 2 - 1, y);
    if (hoveringCloseBox_) {
        const QIcon close = style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, this);
        const int side = std::min(w - 2, 10);
        // Centred in the top 16 points: a bar 12 wide gives a side of 10, placed at (1, 3).
        close.paint(&p, QRect((w - side) / 2, (16 - side) / 2, side, side));
    }
}

void StripWindowTitleView::press(QMouseEvent* event, int clickCount) {
    setDragging(true);
    mouseInCloseBox_ = closeRect().contains(event->position().toPoint());
    if (mouseInCloseBox_) {
        trackingCloseBoxHit_ = true;
        update(closeRect());
    } else if (clickCount < 2) {
        // The pointer's offset within the window, in global coordinates because this view moves
        // along with the window. A press at (105, 210) on a window at (100, 200) keeps (5, 10),
        // which mouseMoveEvent subtracts from each later pointer position.
        initialPoint_ = event->globalPosition().toPoint() - window_->geometry().topLeft();
    } else {
        window_->showMinimized();
    }
}

void StripWindowTitleView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return event->ignore();
    press(event, 1);
}

void StripWindowTitleView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return event->ignore();
    // Qt delivers the second press of a double click here instead of to mousePressEvent.
    press(event, 2);
}

void StripWindowTitleView::mouseMoveEvent(QMouseEvent* event) {
    const bool inClose = closeRect().contains(event->position().toPoint());
    if (!(event->buttons() & Qt::LeftButton)) return setHovering(inClose);
    if (trackingCloseBoxHit_) {
        mouseInCloseBox_ = inClose;
        update(closeRect());
        return;
    }
    // Kept vertically within the main screen's available area: the top at most 1 point above
    // it, the bottom never below it (the latter wins). Across there is no limit.
    const QPoint pointer = event->globalPosition().toPoint();
    int x = pointer.x() - initialPoint_.x();
    int y = pointer.y() - initialPoint_.y();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect visible = screen->availableGeometry();
        const int h = window_->height();
        if (y < visible.top() - 1) y = visible.top() - 1;
        // With an available area from 0 to 1040 and a height of 42, y stays between -1 and 998.
        if (y + h > visible.top() + visible.height()) y = visible.top() + visible.height() - h;
    }
    window_->move(x, y);
}

void StripWindowTitleView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return event->ignore();
    // Both the press and the release must fall in the box, so sliding off it before letting go
    // cancels the close.
    if (trackingCloseBoxHit_ && closeRect().contains(event->position().toPoint()))
        window_->close(); // hides it; the strip window is kept
    trackingCloseBoxHit_ = false;
    update(closeRect());
    setDragging(false);
}

void StripWindowTitleView::leaveEvent(QEvent*) {
    setHovering(false);
}

void StripWindowTitleView::hideEvent(QHideEvent*) {
    // A hidden window gets no leave event: the close box must not show when it comes back.
    hoveringCloseBox_ = false;
}

void StripWindowTitleView::setHovering(bool hovering) {
    if (hovering == hoveringCloseBox_) return;
    hoveringCloseBox_ = hovering;
    update();
}

void StripWindowTitleView::setDragging(bool dragging) {
    // Emits the window's signal on its behalf; the controller holds back its off-screen rescue
    // between true and false.
    emit window_->draggingChanged(dragging);
}

StripWindowGrowView::StripWindowGrowView(StripWindow* window) : QWidget(window), window_(window) {
    setObjectName(QStringLiteral("StripWindowGrowView"));
    setCursor(Qt::SizeHorCursor);
}

void StripWindowGrowView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Active, QPalette::Button));
    QStyleOptionSizeGrip option;
    option.initFrom(this);
    option.state |= QStyle::State_Active;
    option.corner = Qt::BottomRightCorner;
    option.rect = QRect(0, height() - width(), width(), width());
    style()->drawControl(QStyle::CE_SizeGrip, &option, &p, this);
}

void StripWindowGrowView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return event->ignore();
    // Each move is measured from this frame and pointer position, not from the previous step, so
    // snapping does not build up an error during the drag.
    origFrame_ = window_->geometry();
    mouseLoc_ = event->globalPosition().toPoint();
}

void StripWindowGrowView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    const QRect current = window_->geometry();
    const QPoint delta = event->globalPosition().toPoint() - mouseLoc_;
    const QSize proposed(origFrame_.width() + delta.x(), origFrame_.height() + delta.y());
    // With the controller's snapping set, this call already moves the clocks and stores their
    // width.
    const QSize answer = window_->snappedSize(proposed);
    if (answer == current.size()) return;
    QRect frame = origFrame_;
    // One clock at its least width gives exactly 122, the limit here. A smaller answer comes from
    // a strip without clocks (22) or without snapping set, and then the window keeps its current
    // width.
    if (answer.width() >= StripWindow::kLeastWidth) {
        frame.setWidth(answer.width());
    } else {
        frame.moveLeft(current.x());
        frame.setWidth(current.width());
    }
    // The height never changes: the answered height is not used.
    window_->setFrame(frame);
}

} // namespace qv
