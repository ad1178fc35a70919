/*
 * Keeps the link from item to window in a property on the action itself, so the menu is the only
 * list.
 */
#include "app/WindowMenu.h"

#include "app/WindowOrdering.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>

namespace qv {

namespace {
constexpr const char* kWindowProperty = "quorvaneWindow";
}

WindowMenu::WindowMenu(QMenu* menu, QObject* parent) : QObject(parent), menu_(menu) {}

QAction* WindowMenu::itemForWindow(const QWidget* window) const {
    for (QAction* item : menu_->actions())
        if (item->property(kWindowProperty).value<QObject*>() == window) return item;
    return nullptr;
}

void WindowMenu::addWindowsItem(QWidget* window, const QString& title) {
    // A null window would match the first item that carries no window property.
    if (!window) return;
    if (QAction* item = itemForWindow(window)) {
        item->setText(title);
        return;
    }
    QAction* item = menu_->addAction(title);
    item->setProperty(kWindowProperty, QVariant::fromValue<QObject*>(window));
    QPointer<QWidget> target(window);
    connect(item, &QAction::triggered, this, [target] {
        if (target) showInFront(target);
    });
    // The item goes once the event loop runs again; until then the QPointer above keeps a click
    // from reaching a destroyed window.
    connect(window, &QObject::destroyed, item, &QObject::deleteLater);
}

} // namespace qv
