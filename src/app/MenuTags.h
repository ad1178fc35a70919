#pragma once

#include <QAction>

namespace qv {

// The View menu's pane items carry their pane tag in their data, compared with the selected
// pane's; an item without one has tag 0.
inline int menuItemTag(const QAction* item) {
    return item->data().toInt();
}
inline void setMenuItemTag(QAction* item, int tag) {
    item->setData(tag);
}

} // namespace qv
