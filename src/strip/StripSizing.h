#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

#include <optional>

namespace qv {

// The strip's geometry: a 12-point title bar, the clocks side by side, a 10-point grow box.
inline constexpr int kStripChromeWidth = 12 + 10;
inline constexpr int kMinClockWidth = 100;
inline constexpr int kMaxClockWidth = 250;

// The window width for `count` clocks of `clockWidth`.
inline int stripWidth(int count, int clockWidth) {
    return kStripChromeWidth + count * clockWidth;
}

// The per-clock width that a proposed window width gives: whole points, the quotient cut toward
// zero, then held within 100 to 250. An empty strip is taken as one clock, so nothing divides
// by zero.
int snappedClockWidth(int proposedWidth, int count);

// How many clocks of `clockWidth` fit between the window's left edge and the right edge of the
// available area; zero or less when none does. A width of 0 or less fits none.
int clocksThatFit(int visibleRight, int windowLeft, int clockWidth);

// Where to move a window that no screen wholly contains: its top-left 30 points right of and
// below the first screen's top-left corner. Nothing when some screen contains it, or when there
// is no screen at all.
std::optional<QPoint> rescuedTopLeft(const QRect& frame, const QList<QRect>& screens);

} // namespace qv
