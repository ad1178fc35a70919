#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

namespace qv {

// Where a frame's top-left corner goes to move the frame inside the area where it sticks out
// (its top-left corner wins where it is larger).
QPoint insideTopLeft(QRect frame, const QRect& area);

// A window manager's frame is known only once the window is on screen: then the window is fitted
// into its screen's available area once more. Nothing for a window that has its frame already.
void fitWhenFramed(QWidget* window);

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
