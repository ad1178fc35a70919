#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QWidget;
class QWindow;

namespace qv {

// The keys of the menus' items (Ctrl+, and Ctrl+Q among them) work in every window of ours, not
// only in the palette whose menu bar holds the menus: each window is given the items that carry
// a key when it becomes active. Sheets and alerts, which are modal, are left out, as they block
// the menu bar too.
class MenuKeys : public QObject {
    Q_OBJECT
  public:
    explicit MenuKeys(const QList<QMenu*>& menus, QObject* parent = nullptr);

    // Gives the window the items' keys now.
    void addTo(QWidget* window) const;
    // The items of the menus and their submenus that carry a key, as they are now.
    QList<QAction*> itemsWithKeys() const;

  private:
    void windowActivated(QWindow* window) const;

    QList<QPointer<QMenu>> menus_;
};

} // namespace qv
