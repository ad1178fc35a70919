#include "map/projections/ColumnTables.h"
#include "map/projections/ProjectionTable.h"

namespace qv {

namespace {

constexpr const ProjectionInfo& kInfo = projectionInfo(ProjectionKind::Robinson);

// Robinson's table at 5 degree steps from -5 (mirroring 5) to 90 degrees: the relative length of
// the parallel and its relative distance from the equator.
constexpr int kRows = 20;
constexpr double kX[kRows] = {0.9986, 1.0000, 0.9986, 0.9954, 0.9900, 0.9822, 0.9730,
                              0.9600, 0.9427, 0.9216, 0.8962, 0.8679, 0.8350, 0.7986,
                              0.7597, 0.7186, 0.6732, 0.6213, 0.5722, 0.5322};
constexpr double kY[kRows] = {-0.0620, 0.0000, 0.0620, 0.1240, 0.1860, 0.2480, 0.3100,
                              0.3720,  0.4340, 0.4958, 0.5571, 0.6176, 0.6769, 0.7346,
                              0.7903,  0.8435, 0.8936, 0.9394, 0.9761, 1.0000};
// Gives the map its proportions: the equator is 2 x 0.9858 units long each side of the centre.
constexpr double kXScale = 0.9858;

// Table row n (-1 to 18).
double at(const double* column, int n) {
    return column[n + 1];
}

struct Interval {
    int i = 0;
    double t = 0;
};

// The interval of an absolute latitude, held within the table (0 to 90 degrees; NaN is 0).
Interval intervalFor(double a) {
    a = a >= 0 ? (a <= 90 ? a : 90) : 0;
    Interval iv;
    iv.i = int(a / 5 - 0.000001);
    iv.t = a / 5 - iv.i;
    return iv;
}

// Stirling's interpolation of a table column.
double stirling(const double* column, Interval iv) {
    const double lo = at(column, iv.i - 1), mid = at(column, iv.i), hi = at(column, iv.i + 1);
    return mid + (hi - lo) * iv.t / 2 + (hi - 2 * mid + lo) * iv.t * iv.t / 2;
}

struct RowLatitude {
    double latitude = 0; // degrees
    Interval last;       // of the last refinement round, for the X column
};

// The latitude of the ordinate yn (|yn| <= 1): an inverse Stirling step, then refinement.
RowLatitude latitudeForOrdinate(double yn) {
    const double ay = std::fabs(yn);
    int i = int(std::fabs(90 * yn) / 5 - 0.000001);
    if (i == 0) i = 1;
    double t = 0;
    for (;;) {
        const double lo = at(kY, i - 1), mid = at(kY, i), hi = at(kY, i + 1);
        const double d = hi - lo, q = (hi - 2 * mid + lo) / d, w = 2 * (ay - mid) / d;
        t = w * (1 - q * w * (1 - 2 * q * w));
        if (i == 1 || t >= 0) break;
        --i;
    }
    RowLatitude r;
    r.latitude = 5 * (i + t) * (yn < 0 ? -1 : 1);
    const double sign = yn >= 0 ? 1 : -1;
    for (int round = 0; round < 76; ++round) {
        r.last = intervalFor(std::fabs(r.latitude));
        const double error = sign * stirling(kY, r.last) - yn;
        r.latitude -= 90 * error;
        if (std::fabs(error) <= 0.00001) break;
    }
    return r;
}

} // namespace

PlanePoint robinsonGeoToXY(GeoPoint p) {
    using namespace mapmath;
    const Interval iv = intervalFor(std::fabs(p.latitude));
    const double y = stirling(kY, iv);
    return {p.longitude * kDegToRad * kXScale * stirling(kX, iv) * kNorm, p.latitude < 0 ? -y : y};
}

void projectRobinson(const ProjectionFrame& f, std::uint32_t y0, std::uint32_t y1,
                     MapBuffers& out) {
    using namespace mapmath;
    const double c =
        f.clampCentre(robinsonGeoToXY({f.viewLat, 0}).y, kInfo.halfRange, *kInfo.centreBound);
    const double* offsets = columnOffsets(f, kInfo.halfRange).data();
    for (std::uint32_t y = y0; y < y1; ++y) {
        const double yn = c + f.rowOffset(y, kInfo.halfRange);
        if (!(std::fabs(yn) <= *kInfo.centreBound)) continue;
        const RowLatitude row = latitudeForOrdinate(yn);
        const double length = kXScale * stirling(kX, row.last);
        const MapBuffers::RowLatitude lat = MapBuffers::rowLatitude(row.latitude);
        for (std::uint32_t x = 0; x < f.width; ++x) {
            const double rel = offsets[x] / kNorm / length * kRadToDeg;
            if (rel >= -180 && rel <= 180) out.setPixelGeoPoint(x, y, lat, rel + f.viewLon);
        }
    }
}

} // namespace qv
