#include "map/projections/ColumnTables.h"
#include "map/projections/LaneMath.h"
#include "map/projections/ProjectionTable.h"

namespace qv {

namespace {

constexpr const ProjectionInfo& kInfo = projectionInfo(ProjectionKind::Globe);

// What every row of a frame shares.
struct Centre {
    double sinP, cosP;
    const double* offsets;
    // The sphere is turned about its axis by the centre's longitude, which only adds to each
    // pixel's: the longitude from the centre is odd in the column's offset and the latitude even,
    // so half of each row is computed and mirrored.
    bool mirrored;
    std::uint32_t computed;
};

Centre centreOf(const ProjectionFrame& f) {
    using namespace mapmath;
    const double phi0 = f.viewLat * kDegToRad;
    const bool mirrored = mirroredColumns(f);
    return {std::sin(phi0), std::cos(phi0), columnOffsets(f, kInfo.halfRange).data(), mirrored,
            computedColumns(f, mirrored)};
}

// Columns from to to - 1 of row y, one pixel at a time.
void projectPixels(const ProjectionFrame& f, const Centre& k, std::uint32_t y, std::uint32_t from,
                   std::uint32_t to, MapBuffers& out) {
    using namespace mapmath;
    const double yn = f.rowOffset(y, kInfo.halfRange);
    for (std::uint32_t x = from; x < to; ++x) {
        const double xn = k.offsets[x];
        const double s = xn * xn + yn * yn;
        if (!(s <= 1)) continue;
        const double zz = std::sqrt(1 - s); // towards the viewer
        const double phi = clampedAsin(zz * k.sinP + yn * k.cosP) * kRadToDeg;
        const double z1 = zz * k.cosP - yn * k.sinP;
        const double rel = std::atan2(xn, z1) * kRadToDeg;
        setMirroredPoint(out, x, y, phi, f.viewLon + rel, k.mirrored, f.viewLon - rel);
    }
}

#if defined(QV_AVX2_CODE)
// The same four pixels at a time, for the columns up to the last whole four; returns where it
// stopped.
QV_AVX2 std::uint32_t projectLanes(const ProjectionFrame& f, const Centre& k, std::uint32_t y,
                                   MapBuffers& out) {
    using namespace mapmath;
    using namespace lanes;
    const double yn = f.rowOffset(y, kInfo.halfRange);
    const Lanes vy = splat(yn), sinP = splat(k.sinP), cosP = splat(k.cosP);
    const Lanes toDegrees = splat(kRadToDeg), lon0 = splat(f.viewLon);
    return forFours(k.offsets, k.computed, [&](std::uint32_t x, Lanes xn) QV_AVX2_LAMBDA {
        const Lanes s = xn * xn + vy * vy;
        const unsigned on = bits(s <= splat(1.0));
        if (!on) return;
        const Lanes zz = sqrt(max(splat(1.0) - s, splat(0.0)));
        const Lanes rel = atan2(xn, zz * cosP - vy * sinP) * toDegrees;
        setPoints(out, x, y, on, asin(zz * sinP + vy * cosP) * toDegrees, lon0 + rel, k.mirrored,
                  lon0 - rel);
    });
}
#endif

} // namespace

// The orthographic view of the hemisphere facing the viewer; one unit is the earth's radius. The
// sphere is turned to the view centre, so the picture needs no shift.
void projectGlobe(const ProjectionFrame& f, std::uint32_t y0, std::uint32_t y1, MapBuffers& out) {
    const Centre k = centreOf(f);
    lanes::projectRows(
        y0, y1, [&](std::uint32_t y) { return projectLanes(f, k, y, out); },
        [&](std::uint32_t y, std::uint32_t from) {
            projectPixels(f, k, y, from, k.computed, out);
        });
}

} // namespace qv
