/*
 * Turns pixels into latitudes and longitudes by the closed-form inverse of the Hammer map. The
 * forward function is used here only to find the view centre's ordinate, which is clamped and
 * added to each row's offset. Rows share one table of column offsets, and on a symmetric frame one
 * computed column also fills its opposite.
 */
#include "map/projections/ColumnTables.h"
#include "map/projections/ProjectionTable.h"

namespace qv {

namespace {
constexpr const ProjectionInfo& kInfo = projectionInfo(ProjectionKind::Hammer);
constexpr double kTwoRootTwoOverPi = 0.9003163161571062;
constexpr double kSixteenOverPiSquared = 1.6211389382774046;
constexpr double kEightOverPiSquared = 0.8105694691387023;
} // namespace

PlanePoint hammerGeoToXY(GeoPoint p) {
    using namespace mapmath;
    const double phi = p.latitude * kDegToRad, lam = p.longitude * kDegToRad;
    const double k = kTwoRootTwoOverPi / std::sqrt(std::cos(phi) * std::cos(lam / 2) + 1);
    return {2 * k * std::cos(phi) * std::sin(lam / 2), k * std::sin(phi)};
}

void projectHammer(const ProjectionFrame& f, std::uint32_t y0, std::uint32_t y1, MapBuffers& out) {
    using namespace mapmath;
    const double c =
        f.clampCentre(hammerGeoToXY({f.viewLat, 0}).y, kInfo.halfRange, *kInfo.centreBound);
    // Points into this thread's kept table, so it is valid only until columnOffsets rebuilds that
    // table for other columns or another half range.
    const double* offsets = columnOffsets(f, kInfo.halfRange).data();
    // The map is symmetric about its centre column: the column opposite has the same latitude
    // and the opposite longitude from the centre, exactly (atan2 is odd in its first argument).
    const bool mirrored = mirroredColumns(f);
    const std::uint32_t computed = computedColumns(f, mirrored);
    for (std::uint32_t y = y0; y < y1; ++y) {
        const double yn = c + f.rowOffset(y, kInfo.halfRange);
        for (std::uint32_t x = 0; x < computed; ++x) {
            const double xn = offsets[x];
            const double q = xn * xn / 4;
            const double root = kSixteenOverPiSquared - q - yn * yn;
            if (root < 0) continue;
            const double s = std::sqrt(root) / 2;
            const double rel = 2 * std::atan2(xn * s, kEightOverPiSquared - q - yn * yn);
            // The map's edge is where atan2's second argument reaches 0, making rel +-pi; beyond
            // it the root can still be positive. With yn = 0 and xn = 1.9, root is about 0.72 but
            // rel is about 3.37, so the pixel is skipped.
            if (!(rel >= -kPi && rel <= kPi)) continue;
            const double lat = clampedAsin(s * yn * kHalfPi * kHalfPi) * kRadToDeg;
            setMirroredPoint(out, x, y, lat, rel * kRadToDeg + f.viewLon, mirrored,
                             -rel * kRadToDeg + f.viewLon);
        }
    }
}

} // namespace qv
