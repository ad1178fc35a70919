#include "map/projections/ColumnTables.h"
#include "map/projections/ProjectionTable.h"

namespace qv {

namespace {
constexpr const ProjectionInfo& kInfo = projectionInfo(ProjectionKind::Mercator);
}

// The ordinate is measured downwards (south positive): minus the usual Mercator ordinate.
PlanePoint mercatorGeoToXY(GeoPoint p) {
    using namespace mapmath;
    return {p.longitude * kDegToRad * kNorm,
            std::log(std::tan((kHalfPi - p.latitude * kDegToRad) * 0.5)) * kNorm};
}

// No clamp and no edge: the centre stays on the place at any zoom and every pixel is on the map.
void projectMercator(const ProjectionFrame& f, std::uint32_t y0, std::uint32_t y1,
                     MapBuffers& out) {
    using namespace mapmath;
    const double c = mercatorGeoToXY({offPole(f.viewLat), 0}).y;
    const ColumnLongitudes& columns = cylinderColumns(f, kInfo.halfRange);
    for (std::uint32_t y = y0; y < y1; ++y) {
        const double yy = c - f.rowOffset(y, kInfo.halfRange);
        const double lat = (kHalfPi - 2 * std::atan(std::exp(yy * kHalfPi))) * kRadToDeg;
        out.setRowGeoPoints(y, lat, columns.degrees.data(), columns.words.data());
    }
}

} // namespace qv
