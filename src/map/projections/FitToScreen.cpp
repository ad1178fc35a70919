#include "map/projections/ColumnTables.h"
#include "map/projections/ProjectionTable.h"

namespace qv {

namespace {
constexpr const ProjectionInfo& kInfo = projectionInfo(ProjectionKind::FitToScreen);
}

// The equirectangular map with its own horizontal scale: at 100 % the whole 360 degrees of
// longitude span the width, whatever the image's proportions.
void projectFitToScreen(const ProjectionFrame& f, std::uint32_t y0, std::uint32_t y1,
                        MapBuffers& out) {
    const double c = f.clampCentre(equirectangularGeoToXY({f.viewLat, 0}).y, kInfo.halfRange,
                                   *kInfo.centreBound);
    // Column x's longitude, with its word.
    const ColumnLongitudes& columns =
        columnTable<ColumnLongitudes>(f, 0, [](const ProjectionFrame& g, ColumnLongitudes& c) {
            c.resize(g.width);
            for (std::uint32_t x = 0; x < g.width; ++x) {
                const double u = 2 * ((double(x) - g.cx) / g.cx) / g.z;
                c.set(x, 90 * (g.invert ? -u : u) + g.viewLon);
            }
        });
    for (std::uint32_t y = y0; y < y1; ++y) {
        const double yn = c + f.rowOffset(y, kInfo.halfRange);
        if (!(std::fabs(yn) <= *kInfo.centreBound)) continue;
        out.setRowGeoPoints(y, 90 * yn, columns.degrees.data(), columns.words.data());
    }
}

} // namespace qv
