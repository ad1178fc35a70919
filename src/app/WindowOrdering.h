#pragma once

class QWidget;

namespace qv {

// Centres a window on the visible area of its screen (the primary screen while it has none),
// first shrinking it to that area where it is larger.
void centreWindow(QWidget* window);

// Shows the window, in front of the others, and makes it the active window; a minimised window
// comes back first.
void showInFront(QWidget* window);

// On screen: shown and not minimised (a window that asked to be minimised and is still shown,
// for want of a window manager, counts as shown).
bool isWindowVisible(const QWidget* window);

} // namespace qv
