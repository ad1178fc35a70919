#pragma once

#include <cmath>
#include <cstdint>

namespace qv {

// The image geometry shared by all projections: the image centre (cx, h), the zoom z and the
// direction of the axes. Normalised units are radians x 2/pi.
struct ProjectionFrame {
    double cx = 0.5; // half the last column index
    double h = 0.5;  // half the last row index
    double z = 1;    // zoom / 100
    bool invert = false;
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    double viewLat = 0; // degrees
    double viewLon = 0; // degrees

    // The vertical offset of row y from the centre row, k units at the top row at zoom 100 %.
    double rowOffset(std::uint32_t y, double k) const {
        const double v = -((double(y) - h) / h) * k / z;
        return invert ? -v : v;
    }
    // The horizontal offset of column x, on the vertical scale (square pixels).
    double columnOffset(std::uint32_t x, double k) const {
        const double u = ((double(x) - cx) / h) * k / z;
        return invert ? -u : u;
    }
    // The centre ordinate c held so that, zoomed in, the view's edges stop at the map's top and
    // bottom, and zoomed out below 100 %, the view is centred on the equator.
    double clampCentre(double c, double k, double bound) const {
        const double b = z >= 1 ? bound - k / z : 0;
        return std::fabs(c) > b ? (c > 0 ? b : -b) : c;
    }
};

// A frame for a width x height image. An image of one row or column has no half-size to divide
// by; half a pixel stands in, so such an image shows the view centre and what lies beside it.
// The zoom is at least 1 %.
ProjectionFrame makeProjectionFrame(std::uint32_t width, std::uint32_t height, int zoomPercent,
                                    bool invert, double viewLat, double viewLon);

} // namespace qv
