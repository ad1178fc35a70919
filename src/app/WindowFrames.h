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

// Two main windows restored from frames of a larger screen may land one wholly behind the other.
// Where the strip lies wholly within the palette, it goes just above the palette (clear of its
// title bar) or else just below it, where the area holds it; where neither fits, it goes to the
// area's top and the palette moves down below it, shrinking to fit the area as far as
// `paletteMinimum` allows. Frames that do not hide one another are kept as they are.
struct MainFrames {
    QRect strip;
    QRect palette;
};
MainFrames mainFramesClearOfEachOther(MainFrames frames, const QRect& area,
                                      const QSize& paletteMinimum);
// The same for the two windows as restored (before either is shown).
void keepMainWindowsClearOfEachOther(QWidget* strip, QWidget* palette);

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
