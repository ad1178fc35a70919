/*
 * Integer arithmetic that relates the window's width to its clocks and finds a place for a stray
 * window.
 */
#include "strip/StripSizing.h"

#include <algorithm>

namespace qv {

// A proposed 900 for three clocks gives 878 / 3 = 292, held to 250.
int snappedClockWidth(int proposedWidth, int count) {
    const int available = proposedWidth - kStripChromeWidth;
    const int width = available / std::max(count, 1);
    return std::clamp(width, kMinClockWidth, kMaxClockWidth);
}

int clocksThatFit(int visibleRight, int windowLeft, int clockWidth) {
    if (clockWidth <= 0) return 0;
    return (visibleRight - windowLeft - kStripChromeWidth) / clockWidth;
}

std::optional<QPoint> rescuedTopLeft(const QRect& frame, const QList<QRect>& screens) {
    if (screens.isEmpty()) return std::nullopt;
    // A window straddling two screens is contained by neither, so it moves.
    for (const QRect& screen : screens)
        if (screen.contains(frame)) return std::nullopt;
    return screens.first().topLeft() + QPoint(30, 30);
}

} // namespace qv
