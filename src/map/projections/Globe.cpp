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
    const double phi0 = f.viewLat * kDegToRad;
    const double sinP = std::sin(phi0), cosP = std::cos(phi0);
    const double* offsets = columnOffsets(f, kInfo.halfRange).data();
    // The sphere is turned about its axis by the centre's longitude, which only adds to each
    // pixel's: the longitude from the centre is odd in the column's offset and the latitude even,
    // so half of each row is computed and mirrored.
    const bool mirrored = mirroredColumns(f);
    const std::uint32_t computed = mirrored ? (f.width + 1) / 2 : f.width;
    for (std::uint32_t y = y0; y < y1; ++y) {
        const double yn = f.rowOffset(y, kInfo.halfRange);
        for (std::uint32_t x = 0; x < computed; ++x) {
            const double xn = offsets[x];
            const double s = xn * xn + yn * yn;
            if (!(s <= 1)) continue;
            const double zz = std::sqrt(1 - s); // towards the viewer
            const double phi = clampedAsin(zz * sinP + yn * cosP) * kRadToDeg;
            const double z1 = zz * cosP - yn * sinP;
            const double rel = std::atan2(xn, z1) * kRadToDeg;
            out.setPixelGeoPoint(x, y, phi, f.viewLon + rel);
            const std::uint32_t opposite = f.width - 1 - x;
            if (mirrored && opposite != x) out.setPixelGeoPoint(opposite, y, phi, f.viewLon - rel);
        }
    }
}

} // namespace qv
