#include "map/projections/Projections.h"

namespace qv {

PlanePoint sinusoidalGeoToXY(GeoPoint p) {
    using namespace mapmath;
    const double phi = p.latitude * kDegToRad;
    return {kNorm * p.longitude * kDegToRad * std::cos(phi), phi * kNorm};
}

void projectSinusoidal(const ProjectionFrame& f, std::uint32_t y0, std::uint32_t y1,
                       MapBuffers& out) {
    using namespace mapmath;
    const double c = f.clampCentre(sinusoidalGeoToXY({f.viewLat, 0}).y, 1, 1);
    for (std::uint32_t y = y0; y < y1; ++y) {
        const double yn = c + f.rowOffset(y, 1);
        // Rows beyond the poles show nothing, the centre column included: their latitude would
        // lie outside the map.
        if (!(std::fabs(yn) <= 1)) continue;
        const double scale = std::cos(yn * kHalfPi) * kNorm;
        for (std::uint32_t x = 0; x < f.width; ++x) {
            const double xn = f.columnOffset(x, 1);
            const double rel = xn / scale * kRadToDeg;
            const bool onMap =
                (xn >= 0 && rel >= 0 && rel <= 180) || (xn <= 0 && rel >= -180 && rel <= 0);
            if (onMap) out.setPixelGeoPoint(x, y, 90 * yn, rel + f.viewLon);
        }
    }
}

} // namespace qv
