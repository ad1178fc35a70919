#pragma once

class QActionGroup;
class QToolBar;
class QWidget;

namespace qv {

// The toolbar buttons of a group of page actions (one checked at a time) act as page tabs: Tab
// reaches them, Space chooses one, a screen reader's toggle or press chooses one too, and a
// button shows checked exactly while its page shows. Ctrl+Tab and Ctrl+Page Down step to the
// next page of `window`, Ctrl+Shift+Tab and Ctrl+Page Up to the previous one, in the toolbar's
// order. Call once the group's actions are on the toolbar.
void makePageButtons(QToolBar* toolbar, QActionGroup* pages, QWidget* window);

} // namespace qv
