/*
 * Fills rows at evenly spaced latitudes, pairing each row's single latitude with the column
 * longitudes that all rows share.
 */
#include "map/projections/ColumnTables.h"
#include "map/projections/ProjectionTable.h"

namespace qv {

namespace {
constexpr const ProjectionInfo& kInfo = projectionInfo(ProjectionKind::Equirectangular);
}

PlanePoint equirectangularGeoToXY(GeoPoint p) {
    using namespace mapmath;
    return {p.longitude * kDegToRad * kNorm, p.latitude * kDegToRad * kNorm};
}

// Columns beyond +-2 units show the map again, so a view wider than the world repeats it.
void projectEquirectangular(const ProjectionFrame& f, std::uint32_t y0, std::uint32_t y1,
                            MapBuffers& out) {
    const double c = f.clampCentre(equirectangularGeoToXY({f.viewLat, 0}).y, kInfo.halfRange,
                                   *kInfo.centreBound);
    const ColumnLongitudes& columns = cylinderColumns(f, kInfo.halfRange);
    for (std::uint32_t y = y0; y < y1; ++y) {
        const double yn = c + f.rowOffset(y, kInfo.halfRange);
        // An ordinate of 1 is a pole. Rows past it are left unwritten, and a NaN ordinate fails
        // this test too.
        if (!(std::fabs(yn) <= *kInfo.centreBound)) continue;
        // Undoes the forward scaling: yn = 0.5 is latitude 45.
        out.setRowGeoPoints(y, 90 * yn, columns.degrees.data(), columns.words.data());
    }
}

} // namespace qv
