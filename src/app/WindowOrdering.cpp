#include "app/WindowOrdering.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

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

// A window manager's frame is known only once the window is on screen: then the window is fitted
// again, once, with its frame.
class FitWhenFramed : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<QWidget*>(watched);
        const QEvent::Type type = event->type();
        if ((type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize) &&
            window->frameGeometry() != window->geometry()) {
            deleteLater();
            window->removeEventFilter(this);
            const QRect area = availableArea(window);
            if (!area.contains(window->frameGeometry()))
                window->move(insideTopLeft(shrunkFrame(window, area), area));
        }
        return false;
    }
};

} // namespace

QPoint insideTopLeft(QRect frame, const QRect& area) {
    if (frame.right() > area.right()) frame.moveRight(area.right());
    if (frame.bottom() > area.bottom()) frame.moveBottom(area.bottom());
    return {std::max(frame.left(), area.left()), std::max(frame.top(), area.top())};
}

void fitWhenFramed(QWidget* window) {
    constexpr const char* kFitName = "fitWhenFramed";
    if (!window || window->findChild<QObject*>(kFitName, Qt::FindDirectChildrenOnly) ||
        window->frameGeometry() != window->geometry())
        return;
    auto* fit = new FitWhenFramed(window);
    fit->setObjectName(kFitName);
    window->installEventFilter(fit);
}

void centreWindow(QWidget* window) {
    if (!window) return;
    const QRect area = availableArea(window);
    if (area.isEmpty()) return;
    QRect frame = shrunkFrame(window, area);
    frame.moveCenter(area.center());
    // A window that cannot shrink enough shows its top-left corner, where its title and menus are.
    window->move(insideTopLeft(frame, area));
    fitWhenFramed(window);
}

void showInFront(QWidget* window) {
    if (!window) return;
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

bool isWindowVisible(const QWidget* window) {
    if (!window || !window->isVisible()) return false;
    if (!window->isMinimized()) return true;
    // Without a window manager nothing minimises it: the window asked for it and stays on screen.
    const QWindow* handle = window->windowHandle();
    return handle && handle->isExposed();
}

} // namespace qv
