/*
 * Converts between points of the earth and the plane of a map whose parallels shrink with the
 * cosine of their latitude. The forward formula supplies the centre ordinate; the inverse fixes
 * one latitude per row, then derives each column's longitude from it.
 */
#include "map/projections/ColumnTables.h"
#include "map/projections/ProjectionTable.h"

namespace qv {

namespace {
constexpr const ProjectionInfo& kInfo = projectionInfo(ProjectionKind::Sinusoidal);
}

PlanePoint sinusoidalGeoToXY(GeoPoint p) {
    using namespace mapmath;
    const double phi = p.latitude * kDegToRad;
    return {kNorm * p.longitude * kDegToRad * std::cos(phi), phi * kNorm};
}

void projectSinusoidal(const ProjectionFrame& f, std::uint32_t y0, std::uint32_t y1,
                       MapBuffers& out) {
    using namespace mapmath;
    const double c =
        f.clampCentre(sinusoidalGeoToXY({f.viewLat, 0}).y, kInfo.halfRange, *kInfo.centreBound);
    const double* offsets = columnOffsets(f, kInfo.halfRange).data();
    for (std::uint32_t y = y0; y < y1; ++y) {
        const double yn = c + f.rowOffset(y, kInfo.halfRange);
        // Rows beyond the poles show nothing, the centre column included: their latitude would
        // lie outside the map.
        if (!(std::fabs(yn) <= *kInfo.centreBound)) continue;
        // The plane length of one radian on this parallel. For yn = 0.5 the latitude is 45
        // degrees, and 180 degrees of longitude end at 2 x cos 45, about 1.41, instead of 2 at the
        // equator.
        const double scale = std::cos(yn * kHalfPi) * kNorm;
        const MapBuffers::RowLatitude lat = MapBuffers::rowLatitude(90 * yn);
        for (std::uint32_t x = 0; x < f.width; ++x) {
            const double xn = offsets[x];
            const double rel = xn / scale * kRadToDeg;
            const bool onMap =
                (xn >= 0 && rel >= 0 && rel <= 180) || (xn <= 0 && rel >= -180 && rel <= 0);
            if (onMap) out.setPixelGeoPoint(x, y, lat, rel + f.viewLon);
        }
    }
}

} // namespace qv
