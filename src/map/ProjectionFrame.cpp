/*
 * Derives the centre and scale that the frame's offset functions divide by.
 */
#include "map/ProjectionFrame.h"

#include <algorithm>

namespace qv {

ProjectionFrame makeProjectionFrame(std::uint32_t width, std::uint32_t height, int zoomPercent,
                                    bool invert, double viewLat, double viewLon) {
    ProjectionFrame f;
    f.width = width;
    f.height = height;
    // Width 5 gives 2, the middle of columns 0 to 4; width 1 gives 0.5 instead of 0.
    f.cx = std::max((double(width) - 1) / 2, 0.5);
    f.h = std::max((double(height) - 1) / 2, 0.5);
    // 250 gives 2.5; zero or less gives 0.01, so dividing by z stays finite.
    f.z = std::max(zoomPercent, 1) / 100.0;
    f.invert = invert;
    f.viewLat = viewLat;
    f.viewLon = viewLon;
    return f;
}

} // namespace qv
