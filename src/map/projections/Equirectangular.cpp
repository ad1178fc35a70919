#include "map/projections/Projections.h"

namespace qv {

PlanePoint equirectangularGeoToXY(GeoPoint p) {
    using namespace mapmath;
    return {p.longitude * kDegToRad * kNorm, p.latitude * kDegToRad * kNorm};
}

// Columns beyond +-2 units show the map again, so a view wider than the world repeats it.
void projectEquirectangular(const ProjectionFrame& f, std::uint32_t y0, std::uint32_t y1,
                            MapBuffers& out) {
    const double c = f.clampCentre(equirectangularGeoToXY({f.viewLat, 0}).y, 1, 1);
    for (std::uint32_t y = y0; y < y1; ++y) {
        const double yn = c + f.rowOffset(y, 1);
        if (!(std::fabs(yn) <= 1)) continue;
        for (std::uint32_t x = 0; x < f.width; ++x)
            out.setPixelGeoPoint(x, y, 90 * yn, 90 * f.columnOffset(x, 1) + f.viewLon);
    }
}

} // namespace qv
