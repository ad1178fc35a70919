#pragma once

class QWidget;

namespace qv {

// Centres a window on the visible area of its screen (the primary screen while it has none).
void centreWindow(QWidget* window);

// Shows the window, in front of the others, and makes it the active window.
void makeKeyAndOrderFront(QWidget* window);

} // namespace qv
