#pragma once

#include <QObject>

class QAction;
class QMenu;
class QWidget;

namespace qv {

// The Window menu: one item per listed window, which brings that window to the front.
class WindowMenu : public QObject {
    Q_OBJECT
  public:
    explicit WindowMenu(QMenu* menu, QObject* parent = nullptr);

    QMenu* menu() const { return menu_; }
    // Lists the window under the title; a window already listed keeps one item.
    void addWindowsItem(QWidget* window, const QString& title);
    QAction* itemForWindow(const QWidget* window) const;

  private:
    QMenu* menu_;
};

} // namespace qv
