#pragma once

#include <QList>
#include <QRect>

class QWidget;

namespace qv {

// Where a window goes back to: `frame` where some area holds it whole, else moved (and, where it
// is larger, shrunk) into the area it overlaps most, or the first area when it overlaps none (a
// screen that went away). The areas are the screens' available areas, the primary one first.
// With no area at all the frame stays as it is.
QRect frameKeptOnScreens(const QRect& frame, const QList<QRect>& areas);

// The screens' available areas, the primary screen's first.
QList<QRect> availableScreenAreas();

// Stores where the window is and how large, under `key` in the user defaults.
void storeWindowFrame(const QWidget* window, const QString& key);

// Whether a frame that `restoreWindowFrame` can use is stored under `key`.
bool hasStoredWindowFrame(const QString& key);

// Puts the window back where `storeWindowFrame` left it, kept on the screens there are now; its
// size only when `withSize` (a window that sizes itself keeps its own). False, and the window
// left alone, when nothing usable is stored (a damaged value is logged).
bool restoreWindowFrame(QWidget* window, const QString& key, bool withSize);

} // namespace qv
