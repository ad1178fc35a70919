#pragma once

#include <QAction>

namespace qv {

// Menu items carry their tag in their data; an item without one has tag 0.
inline int menuItemTag(const QAction* item) {
    return item->data().toInt();
}
inline void setMenuItemTag(QAction* item, int tag) {
    item->setData(tag);
}

// Tags of the View menu besides the pane tags 1 to 7.
enum ViewMenuTag : int {
    ToggleClockStripTag = 50,
    TogglePaletteTag = 51,
    PreviousPaneTag = 60,
    NextPaneTag = 61,
};

} // namespace qv
