#include "map/projections/ColumnTables.h"
#include "map/projections/LaneMath.h"
#include "map/projections/ProjectionTable.h"

#include <algorithm>

namespace qv {

namespace {

constexpr const ProjectionInfo& kInfo = projectionInfo(ProjectionKind::Azimuthal);

// What every row of a frame shares.
struct Centre {
    double phi0, sin0, cos0;
    bool polar;
    const double* offsets;
    // The map is symmetric about its centre column: the column opposite has the same latitude
    // and the opposite longitude from the centre, exactly (atan2 is odd in its first argument).
    bool mirrored;
    std::uint32_t computed;
};

Centre centreOf(const ProjectionFrame& f) {
    using namespace mapmath;
    Centre c;
    c.phi0 = offPole(f.viewLat) * kDegToRad;
    c.sin0 = std::sin(c.phi0);
    c.cos0 = std::cos(c.phi0);
    c.polar = std::fabs(std::fabs(c.phi0) - kHalfPi) <= 0.000001;
    c.offsets = columnOffsets(f, kInfo.halfRange).data();
    c.mirrored = mirroredColumns(f);
    c.computed = computedColumns(f, c.mirrored);
    return c;
}

// Snyder's inverse for columns from to to - 1 of row y, one pixel at a time.
void projectPixels(const ProjectionFrame& f, const Centre& k, std::uint32_t y, std::uint32_t from,
                   std::uint32_t to, MapBuffers& out) {
    using namespace mapmath;
    const double yn = f.rowOffset(y, kInfo.halfRange);
    for (std::uint32_t x = from; x < to; ++x) {
        const double xn = k.offsets[x];
        const double rho = std::sqrt(xn * xn + yn * yn);
        if (!(rho <= 1)) continue;
        if (rho == 0) {
            out.setPixelGeoPoint(x, y, k.phi0 * kRadToDeg, f.viewLon);
            continue;
        }
        const double c = rho * kPi, sinC = std::sin(c), cosC = std::cos(c);
        // The sine of the latitude is the arc sine's own argument, held to +-1.
        const double sinPhi = std::clamp(cosC * k.sin0 + yn * sinC * k.cos0 / rho, -1.0, 1.0);
        const double phi = std::asin(sinPhi);
        const double rel = !k.polar ? std::atan2(xn * sinC * k.cos0, rho * (cosC - k.sin0 * sinPhi))
                           : k.phi0 >= 0 ? std::atan2(xn, -yn)
                                         : std::atan2(xn, yn);
        setMirroredPoint(out, x, y, phi * kRadToDeg, rel * kRadToDeg + f.viewLon, k.mirrored,
                         -rel * kRadToDeg + f.viewLon);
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
    const Lanes vy = splat(yn), sin0 = splat(k.sin0), cos0 = splat(k.cos0);
    const Lanes toDegrees = splat(kRadToDeg), lon0 = splat(f.viewLon);
    return forFours(k.offsets, k.computed, [&](std::uint32_t x, Lanes xn) QV_AVX2_LAMBDA {
        const Lanes rho = sqrt(xn * xn + vy * vy);
        const unsigned on = bits(rho <= splat(1.0));
        if (!on) return;
        Lanes sinC, cosC;
        sinCos(rho * splat(kPi), sinC, cosC);
        const Lanes sinPhi =
            min(max(cosC * sin0 + vy * sinC * cos0 / rho, splat(-1.0)), splat(1.0));
        Lanes phi = asin(sinPhi);
        Lanes rel = !k.polar      ? atan2(xn * sinC * cos0, rho * (cosC - sin0 * sinPhi))
                    : k.phi0 >= 0 ? atan2(xn, -vy)
                                  : atan2(xn, vy);
        // The centre itself: its latitude, and no longitude from the centre.
        const Mask centre = rho == splat(0.0);
        phi = select(centre, splat(k.phi0), phi);
        rel = select(centre, splat(0.0), rel);
        const Lanes lon = rel * toDegrees;
        setPoints(out, x, y, on, phi * toDegrees, lon + lon0, k.mirrored, -lon + lon0);
    });
}
#endif

} // namespace

// Snyder's inverse of the azimuthal equidistant projection: one unit is 180 degrees of arc, so
// the rim of the disc shows the antipode of the centre.
void projectAzimuthal(const ProjectionFrame& f, std::uint32_t y0, std::uint32_t y1,
                      MapBuffers& out) {
    const Centre k = centreOf(f);
    lanes::projectRows(
        y0, y1, [&](std::uint32_t y) { return projectLanes(f, k, y, out); },
        [&](std::uint32_t y, std::uint32_t from) {
            projectPixels(f, k, y, from, k.computed, out);
        });
}

} // namespace qv
