/*
 * Projects rows like the other cylindrical maps, with shared column longitudes and one latitude a
 * row, here from Miller's logarithmic ordinate.
 */
#include "map/projections/ColumnTables.h"
#include "map/projections/ProjectionTable.h"

namespace qv {

namespace {
constexpr const ProjectionInfo& kInfo = projectionInfo(ProjectionKind::Miller);
}

PlanePoint millerGeoToXY(GeoPoint p) {
    using namespace mapmath;
    return {p.longitude * kDegToRad * kNorm,
            std::log(std::tan(p.latitude * kDegToRad / 2.5 + kPi / 4)) * kNorm * 1.25};
}

void projectMiller(const ProjectionFrame& f, std::uint32_t y0, std::uint32_t y1, MapBuffers& out) {
    using namespace mapmath;
    const double c =
        f.clampCentre(millerGeoToXY({f.viewLat, 0}).y, kInfo.halfRange, *kInfo.centreBound);
    const ColumnLongitudes& columns = cylinderColumns(f, kInfo.halfRange);
    for (std::uint32_t y = y0; y < y1; ++y) {
        const double yn = c + f.rowOffset(y, kInfo.halfRange);
        // The pole's ordinate is finite, about 1.466, so the bound of 1.45 ends the map near
        // latitude 89.5.
        if (!(std::fabs(yn) <= *kInfo.centreBound)) continue;
        // Reverses millerGeoToXY step by step: kHalfPi cancels kNorm, then 1.25 and 2.5 are
        // undone.
        const double lat = 2.5 * (std::atan(std::exp(yn * kHalfPi / 1.25)) - kPi / 4) * kRadToDeg;
        out.setRowGeoPoints(y, lat, columns.degrees.data(), columns.words.data());
    }
}

} // namespace qv
