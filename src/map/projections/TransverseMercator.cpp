#include "map/projections/ProjectionTable.h"

namespace qv {

namespace {
constexpr const ProjectionInfo& kInfo = projectionInfo(ProjectionKind::TransverseMercator);
}

// Both axes are scaled by the half-width, the half range per half-width at 100 %, and the centre
// latitude enters the row angle directly. There is no clamp and every pixel is on the map.
void projectTransMercator(const ProjectionFrame& f, std::uint32_t y0, std::uint32_t y1,
                          MapBuffers& out) {
    using namespace mapmath;
    const double phi0 = offPole(f.viewLat) * kDegToRad;
    const double sign = f.invert ? -1 : 1;
    for (std::uint32_t y = y0; y < y1; ++y) {
        const double yn = sign * -kInfo.halfRange * ((double(y) - f.h) / f.cx) / f.z;
        const double d = yn * kHalfPi + phi0;
        const double sinD = std::sin(d), cosD = std::cos(d);
        for (std::uint32_t x = 0; x < f.width; ++x) {
            const double xx = sign * kInfo.halfRange * ((double(x) - f.cx) / f.cx) / f.z * kHalfPi;
            // sin D / cosh X keeps the sign of the row angle in every turn of it, so that a view
            // zoomed out far enough to repeat the map vertically repeats it the right way up.
            const double lat = clampedAsin(sinD / std::cosh(xx)) * kRadToDeg;
            const double lon = std::atan2(std::sinh(xx), cosD) * kRadToDeg + f.viewLon;
            out.setPixelGeoPoint(x, y, lat, lon);
        }
    }
}

} // namespace qv
