#pragma once

#include <QList>

class QMenu;
class QWidget;

namespace qv {

// What the application delegate needs of the clock strip's controller.
class StripInterface {
  public:
    virtual ~StripInterface() = default;
    virtual QWidget* window() const = 0;
    // Stores the clocks, their colours and the clock width (a step of the quit order).
    virtual void saveClocks() = 0;
    // Builds the clocks from the settings and starts the redraw; after every object is wired.
    virtual void setUp() = 0;
    // The application, View and Window menus, shown in the strip's context menu too, so they
    // are reachable while only the strip shows.
    virtual void setSharedMenus(const QList<QMenu*>& menus) = 0;
};

} // namespace qv
