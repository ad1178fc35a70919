/*
 * Maps rows through the auxiliary angle theta, whose sine is the ordinate. Going forward, theta
 * has to be found by iteration, which happens once per call for the view centre. Going back it is
 * a plain arc sine, so each row gets one latitude and one horizontal scale, and a pixel costs a
 * division.
 */
#include "map/projections/ColumnTables.h"
#include "map/projections/ProjectionTable.h"

namespace qv {

namespace {
constexpr const ProjectionInfo& kInfo = projectionInfo(ProjectionKind::Mollweide);
}

PlanePoint mollweideGeoToXY(GeoPoint p) {
    using namespace mapmath;
    const double phi = p.latitude * kDegToRad;
    const double target = kPi * std::sin(phi);
    // Newton's method on v + sin v = pi sin phi, where v is twice the auxiliary angle.
    double v = phi;
    // This first step gives the loop a delta to test. Towards a pole the slope 1 + cos v also
    // falls to 0, so convergence is much slower there.
    double delta = -(v + std::sin(v) - target) / (1 + std::cos(v));
    v += delta;
    for (int round = 0; round < 50 && std::fabs(delta) >= 1e-6; ++round) {
        delta = -(v + std::sin(v) - target) / (1 + std::cos(v));
        v += delta;
    }
    // Without convergence, or with a NaN, the result is the map's centre.
    if (!(std::fabs(delta) < 1e-6)) return {0, 0};
    const double theta = v / 2;
    const double x =
        kHalfPi - std::fabs(phi) < 1e-6 ? 0 : kNorm * p.longitude * kDegToRad * std::cos(theta);
    return {x, std::sin(theta)};
}

void projectMollweide(const ProjectionFrame& f, std::uint32_t y0, std::uint32_t y1,
                      MapBuffers& out) {
    using namespace mapmath;
    const double c =
        f.clampCentre(mollweideGeoToXY({f.viewLat, 0}).y, kInfo.halfRange, *kInfo.centreBound);
    const double* offsets = columnOffsets(f, kInfo.halfRange).data();
    for (std::uint32_t y = y0; y < y1; ++y) {
        const double yn = c + f.rowOffset(y, kInfo.halfRange);
        if (!(std::fabs(yn) <= *kInfo.centreBound)) continue;
        // The test above keeps yn within asin's domain. For example, yn = 0.404 gives latitude 30.
        const double theta = std::asin(yn);
        const double scale = std::cos(theta) * kNorm;
        const MapBuffers::RowLatitude lat = MapBuffers::rowLatitude(
            clampedAsin((2 * theta + std::sin(2 * theta)) / kPi) * kRadToDeg);
        for (std::uint32_t x = 0; x < f.width; ++x) {
            // At the equator scale is 2/pi, so an offset of 2 gives rel = pi, the map's edge.
            const double rel = offsets[x] / scale;
            // The comparisons also turn away the 0/0 of the poles' single point.
            if (rel >= -kPi && rel <= kPi)
                out.setPixelGeoPoint(x, y, lat, rel * kRadToDeg + f.viewLon);
        }
    }
}

} // namespace qv
