#include "map/projections/ColumnTables.h"
#include "map/projections/ProjectionTable.h"

namespace qv {

namespace {
constexpr const ProjectionInfo& kInfo = projectionInfo(ProjectionKind::Globe);
}

// The orthographic view of the hemisphere facing the viewer; one unit is the earth's radius. The
// sphere is turned to the view centre, so the picture needs no shift.
void projectGlobe(const ProjectionFrame& f, std::uint32_t y0, std::uint32_t y1, MapBuffers& out) {
    using namespace mapmath;
    const double phi0 = f.viewLat * kDegToRad, lam0 = f.viewLon * kDegToRad;
    const double sinP = std::sin(phi0), cosP = std::cos(phi0);
    const double sinL = std::sin(lam0), cosL = std::cos(lam0);
    const double* offsets = columnOffsets(f, kInfo.halfRange).data();
    for (std::uint32_t y = y0; y < y1; ++y) {
        const double yn = f.rowOffset(y, kInfo.halfRange);
        for (std::uint32_t x = 0; x < f.width; ++x) {
            const double xn = offsets[x];
            const double s = xn * xn + yn * yn;
            if (!(s <= 1)) continue;
            const double zz = std::sqrt(1 - s); // towards the viewer
            const double phi = clampedAsin(zz * sinP + yn * cosP);
            const double z1 = zz * cosP - yn * sinP;
            const double a = xn * cosL + z1 * sinL;
            const double b = z1 * cosL - xn * sinL;
            out.setPixelGeoPoint(x, y, phi * kRadToDeg, std::atan2(a, b) * kRadToDeg);
        }
    }
}

} // namespace qv
