#include "app/WindowOrdering.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace qv {

namespace {

QRect availableArea(const QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The window's frame, made no larger than `area`; the frame around the client area (a window
// manager's title bar and borders) counts.
QRect shrunkFrame(QWidget* window, const QRect& area) {
    const QRect frame = window->frameGeometry();
    const QSize extra = frame.size() - window->size();
    const QSize room = (area.size() - extra).expandedTo(window->minimumSize());
    if (window->width() > room.width() || window->height() > room.height())
        window->resize(window->size().boundedTo(room));
    return window->frameGeometry();
}

} // namespace

void centreWindow(QWidget* window) {
    if (!window) return;
    const QRect area = availableArea(window);
    if (area.isEmpty()) return;
    QRect frame = shrunkFrame(window, area);
    frame.moveCenter(area.center());
    // A window that cannot shrink enough shows its top-left corner, where its title and menus are.
    frame.moveTo(std::max(frame.left(), area.left()), std::max(frame.top(), area.top()));
    window->move(frame.topLeft());
}

void makeKeyAndOrderFront(QWidget* window) {
    if (!window) return;
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

bool isWindowVisible(const QWidget* window) {
    return window && window->isVisible() && !window->isMinimized();
}

} // namespace qv
