/*
 * Shares the menus' own QAction objects with other windows, so a key pressed in any of them
 * triggers the same action. A focus change reaches windowActivated, which finds the widget behind
 * the window and hands it to addTo, which in turn adds what itemsWithKeys gathers at that moment.
 */
#include "app/MenuKeys.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QWidget>
#include <QWindow>

namespace qv {

namespace {

void collectItemsWithKeys(const QMenu* menu, QList<QAction*>& items) {
    // An item that opens a submenu is only descended into, so a key set on that item itself is not
    // collected.
    for (QAction* item : menu->actions()) {
        if (const QMenu* submenu = item->menu())
            collectItemsWithKeys(submenu, items);
        else if (!item->shortcut().isEmpty())
            items.append(item);
    }
}

// A window of ours that stands for itself: not a popup, a tool tip or a modal sheet or alert.
bool takesMenuKeys(const QWidget* window) {
    const Qt::WindowType type = window->windowType();
    return (type == Qt::Window || type == Qt::Dialog) && window->windowModality() == Qt::NonModal;
}

} // namespace

MenuKeys::MenuKeys(const QList<QMenu*>& menus, QObject* parent) : QObject(parent) {
    for (QMenu* menu : menus)
        if (menu) menus_.append(menu);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &MenuKeys::windowActivated);
}

QList<QAction*> MenuKeys::itemsWithKeys() const {
    QList<QAction*> items;
    for (const QPointer<QMenu>& menu : menus_)
        if (menu) collectItemsWithKeys(menu, items);
    return items;
}

void MenuKeys::addTo(QWidget* window) const {
    if (!window || !takesMenuKeys(window)) return;
    // A window that was active before already has its items, so only those that gained a key since
    // are added.
    const QList<QAction*> present = window->actions();
    for (QAction* item : itemsWithKeys())
        if (!present.contains(item)) window->addAction(item);
}

void MenuKeys::windowActivated(QWindow* window) const {
    // The focus window is null when no window of the application has the focus.
    if (!window) return;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowHandle() == window) return addTo(widget);
}

} // namespace qv
