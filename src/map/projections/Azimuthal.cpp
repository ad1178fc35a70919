#include "map/projections/ColumnTables.h"
#include "map/projections/ProjectionTable.h"

#include <algorithm>

namespace qv {

namespace {
constexpr const ProjectionInfo& kInfo = projectionInfo(ProjectionKind::Azimuthal);
}

// Snyder's inverse of the azimuthal equidistant projection: one unit is 180 degrees of arc, so
// the rim of the disc shows the antipode of the centre.
void projectAzimuthal(const ProjectionFrame& f, std::uint32_t y0, std::uint32_t y1,
                      MapBuffers& out) {
    using namespace mapmath;
    const double phi0 = offPole(f.viewLat) * kDegToRad;
    const double sin0 = std::sin(phi0), cos0 = std::cos(phi0);
    const bool polar = std::fabs(std::fabs(phi0) - kHalfPi) <= 0.000001;
    const double* offsets = columnOffsets(f, kInfo.halfRange).data();
    // The map is symmetric about its centre column: the column opposite has the same latitude
    // and the opposite longitude from the centre, exactly (atan2 is odd in its first argument).
    const bool mirrored = mirroredColumns(f);
    const std::uint32_t computed = mirrored ? (f.width + 1) / 2 : f.width;
    for (std::uint32_t y = y0; y < y1; ++y) {
        const double yn = f.rowOffset(y, kInfo.halfRange);
        for (std::uint32_t x = 0; x < computed; ++x) {
            const double xn = offsets[x];
            const double rho = std::sqrt(xn * xn + yn * yn);
            if (!(rho <= 1)) continue;
            if (rho == 0) {
                out.setPixelGeoPoint(x, y, phi0 * kRadToDeg, f.viewLon);
                continue;
            }
            const double c = rho * kPi, sinC = std::sin(c), cosC = std::cos(c);
            // The sine of the latitude is the arc sine's own argument, held to +-1.
            const double sinPhi = std::clamp(cosC * sin0 + yn * sinC * cos0 / rho, -1.0, 1.0);
            const double phi = std::asin(sinPhi);
            const double rel = !polar ? std::atan2(xn * sinC * cos0, rho * (cosC - sin0 * sinPhi))
                               : phi0 >= 0 ? std::atan2(xn, -yn)
                                           : std::atan2(xn, yn);
            out.setPixelGeoPoint(x, y, phi * kRadToDeg, rel * kRadToDeg + f.viewLon);
            const std::uint32_t opposite = f.width - 1 - x;
            if (mirrored && opposite != x)
                out.setPixelGeoPoint(opposite, y, phi * kRadToDeg, -rel * kRadToDeg + f.viewLon);
        }
    }
}

} // namespace qv
