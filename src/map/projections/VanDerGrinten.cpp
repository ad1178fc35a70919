#include "map/projections/ColumnTables.h"
#include "map/projections/ProjectionTable.h"

namespace qv {

namespace {
constexpr const ProjectionInfo& kInfo = projectionInfo(ProjectionKind::VanDerGrinten);
}

// Snyder's formulas for the Van der Grinten projection in normalised units: the world is a disc
// of radius 2.
PlanePoint vanDerGrintenGeoToXY(GeoPoint p) {
    using namespace mapmath;
    const double phi = p.latitude * kDegToRad, lam = p.longitude * kDegToRad;
    if (std::fabs(phi) <= 0.000001) return {lam * kNorm, 0};
    const double theta = clampedAsin(2 * std::fabs(phi) / kPi);
    if (std::fabs(lam) <= 0.000001 || std::fabs(std::fabs(phi) - kHalfPi) <= 0.000001) {
        const double y = 2 * std::tan(theta / 2);
        return {0, phi < 0 ? -y : y};
    }
    const double a = std::fabs(kPi / lam - lam / kPi) / 2;
    const double g = std::cos(theta) / (std::sin(theta) + std::cos(theta) - 1);
    const double pp = g * (2 / std::sin(theta) - 1);
    const double p2 = pp * pp, a2 = a * a, gp = g - p2;
    double x = 2 * (a * gp + std::sqrt(a2 * gp * gp - (p2 + a2) * (g * g - p2))) / (p2 + a2);
    const double xh = std::fabs(x / 2);
    double y = 2 * std::sqrt(1 - xh * xh - 2 * a * xh);
    if (lam < 0) x = -x;
    if (phi < 0) y = -y;
    return {x, y};
}

// Snyder's cubic solution for the inverse. There is no edge test: outside the disc the
// longitudes pass +-180 degrees and the map shows again in the corners of a wide view.
void projectVanDerGrinten(const ProjectionFrame& f, std::uint32_t y0, std::uint32_t y1,
                          MapBuffers& out) {
    using namespace mapmath;
    const double c = f.clampCentre(vanDerGrintenGeoToXY({offPole(f.viewLat), 0}).y, kInfo.halfRange,
                                   *kInfo.centreBound);
    const double* offsets = columnOffsets(f, kInfo.halfRange).data();
    // The map is symmetric about its centre column: the column opposite has the same latitude
    // and the opposite longitude from the centre, exactly (both depend on the offset's square,
    // the longitude's term divided by the offset itself).
    const bool mirrored = mirroredColumns(f);
    const std::uint32_t computed = computedColumns(f, mirrored);
    for (std::uint32_t y = y0; y < y1; ++y) {
        const double yn = c + f.rowOffset(y, kInfo.halfRange);
        const double yy = yn / 2, y2 = yy * yy;
        const double s = yn >= 0 ? kPi : -kPi;
        for (std::uint32_t x = 0; x < computed; ++x) {
            const double xx = offsets[x] / 2, x2 = xx * xx, r2 = x2 + y2;
            double lat = 0;
            if (xx != 0 || yy != 0) {
                const double c1 = -std::fabs(yy) * (1 + r2);
                const double c2 = c1 - 2 * y2 + x2;
                const double c3 = -2 * c1 + 1 + 2 * y2 + r2 * r2;
                const double d =
                    y2 / c3 + (2 * c2 * c2 * c2 / (c3 * c3 * c3) - 9 * c1 * c2 / (c3 * c3)) / 27;
                const double a1 = (c1 - c2 * c2 / (3 * c3)) / c3;
                const double m1 = 2 * std::sqrt(-a1 / 3);
                double r = 3 * d / (a1 * m1);
                if (std::fabs(r) > 1) r = r > 0 ? 1 : -1;
                const double theta1 = std::acos(r) / 3;
                lat = s * (-m1 * std::cos(theta1 + kPi / 3) - c2 / (3 * c3)) * kRadToDeg;
            }
            double rel = 0;
            if (std::fabs(xx) >= 0.000001) {
                const double root = std::sqrt(1 + 2 * (x2 - y2) + r2 * r2);
                rel = kPi * (r2 - 1 + root) / (2 * xx) * kRadToDeg;
            }
            setMirroredPoint(out, x, y, lat, f.viewLon + rel, mirrored, f.viewLon - rel);
        }
    }
}

} // namespace qv
