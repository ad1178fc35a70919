// Every projection against PROJ: each on-map pixel must show the point that PROJ's inverse gives
// for the pixel's place on the plane, and every pixel that PROJ places inside the projection's
// domain must be on the map. The pixel-to-plane scales are worked out here from each
// projection's half range and centre bound in the projection table (one unit = a quarter turn),
// with the sphere radius chosen so PROJ works in the same units.

#include "map/MapCodes.h"
#include "map/projections/ProjectionTable.h"

#include <gtest/gtest.h>
#include <proj.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using qv::ProjectionKind;

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180;

// Angular distance in degrees between two points (degrees).
double arcDegrees(double lat1, double lon1, double lat2, double lon2) {
    const double dlat = (lat2 - lat1) * kDeg, dlon = (lon2 - lon1) * kDeg;
    const double a = std::pow(std::sin(dlat / 2), 2) + std::cos(lat1 * kDeg) *
                                                           std::cos(lat2 * kDeg) *
                                                           std::pow(std::sin(dlon / 2), 2);
    return 2 * std::asin(std::min(1.0, std::sqrt(a))) / kDeg;
}

class Proj {
  public:
    explicit Proj(const std::string& definition)
        : pj_(proj_create(PJ_DEFAULT_CTX, definition.c_str())) {}
    ~Proj() { proj_destroy(pj_); }
    Proj(const Proj&) = delete;
    Proj& operator=(const Proj&) = delete;
    bool valid() const { return pj_ != nullptr; }

    bool inverse(double x, double y, double& lat, double& lon) const {
        proj_errno_reset(pj_);
        const PJ_COORD r = proj_trans(pj_, PJ_INV, proj_coord(x, y, 0, 0));
        if (proj_errno(pj_) != 0 || !std::isfinite(r.lp.lam) || !std::isfinite(r.lp.phi))
            return false;
        lat = r.lp.phi / kDeg;
        lon = r.lp.lam / kDeg;
        return true;
    }
    bool forward(double lat, double lon, double& x, double& y) const {
        proj_errno_reset(pj_);
        const PJ_COORD r = proj_trans(pj_, PJ_FWD, proj_coord(lon * kDeg, lat * kDeg, 0, 0));
        if (proj_errno(pj_) != 0 || !std::isfinite(r.xy.x) || !std::isfinite(r.xy.y)) return false;
        x = r.xy.x;
        y = r.xy.y;
        return true;
    }

  private:
    PJ* pj_;
};

// How pixels reach the plane.
enum class Axes {
    Standard,  // x and y on the vertical scale, centre ordinate from the forward projection
    FitWidth,  // x spans the whole width: 2 units per half-width
    HalfWidth, // both axes 1.5 units per half-width, the centre latitude in the projection
    Round,     // centred on the view centre by rotation
};

struct ProjectionCase {
    ProjectionKind kind;
    const char* definition; // PROJ string without lat_0 / lon_0
    Axes axes;
    bool offPoleCentre; // the centre latitude is kept just short of a pole
    double yLimit;      // rows beyond this ordinate are cut off although PROJ has them
    double discRadius;  // only points within this radius are compared (the disc of the map)
    double tolerance;   // degrees of arc (transverse Mercator: units on the plane)
};

// Radii: 2/pi makes PROJ's metres the normalised units; Mollweide 1/sqrt 2 (its half-height is
// sqrt 2 R), Robinson 1/1.3523 (its pole lies at 1.3523 R), azimuthal 1/pi, globe 1.
const ProjectionCase kCases[] = {
    {ProjectionKind::Equirectangular, "+proj=eqc +R=0.6366197723675814", Axes::Standard, false,
     INFINITY, INFINITY, 1e-9},
    {ProjectionKind::FitToScreen, "+proj=eqc +R=0.6366197723675814", Axes::FitWidth, false,
     INFINITY, INFINITY, 1e-9},
    {ProjectionKind::Miller, "+proj=mill +R=0.6366197723675814", Axes::Standard, false, 1.45,
     INFINITY, 1e-9},
    {ProjectionKind::Mercator, "+proj=merc +R=0.6366197723675814", Axes::Standard, true, INFINITY,
     INFINITY, 1e-9},
    {ProjectionKind::TransverseMercator, "+proj=tmerc +R=0.6366197723675814", Axes::HalfWidth, true,
     INFINITY, INFINITY, 1e-7},
    {ProjectionKind::Mollweide, "+proj=moll +R=0.7071067811865476", Axes::Standard, false, INFINITY,
     INFINITY, 1e-9},
    {ProjectionKind::Hammer, "+proj=hammer +R=0.6366197723675814", Axes::Standard, false, INFINITY,
     INFINITY, 1e-9},
    {ProjectionKind::Sinusoidal, "+proj=sinu +R=0.6366197723675814", Axes::Standard, false,
     INFINITY, INFINITY, 1e-9},
    // PROJ fits splines to a revised table; Robinson's own table with Stirling's interpolation
    // lies up to 0.045 degrees from it.
    {ProjectionKind::Robinson, "+proj=robin +R=0.7394808844191378", Axes::Standard, false, INFINITY,
     INFINITY, 0.05},
    // The cubic's arc cosine loses half the digits next to the equator, where it nears 1.
    {ProjectionKind::VanDerGrinten, "+proj=vandg +R=0.6366197723675814", Axes::Standard, true,
     INFINITY, 2, 1e-6},
    {ProjectionKind::Azimuthal, "+proj=aeqd +R=0.3183098861837907", Axes::Round, true, INFINITY,
     INFINITY, 1e-7},
    {ProjectionKind::Globe, "+proj=ortho +R=1", Axes::Round, false, INFINITY, INFINITY, 1e-7},
};

struct View {
    std::uint32_t width, height;
    int zoom;
    double lat, lon;
    bool invert;
};

const View kViews[] = {
    {160, 81, 100, 0, 0, false},     {161, 80, 250, 48.5, -123, false},
    {120, 90, 60, -35, 150, true},   {101, 101, 400, 90, 20, false},
    {90, 121, 150, -72, -179, true},
};

double offPole(double lat) {
    return lat == 90 ? 89.9999 : (lat == -90 ? -89.9999 : lat);
}

// The plane point of pixel (x, y), worked out from the view alone.
struct Plane {
    double x, y;
};

class PlaneOfPixels {
  public:
    PlaneOfPixels(const ProjectionCase& pc, const View& v, const Proj& proj, double centreLat)
        : pc_(pc), info_(qv::projectionInfo(pc.kind)), v_(v) {
        cx_ = (v.width - 1) / 2.0;
        h_ = (v.height - 1) / 2.0;
        z_ = v.zoom / 100.0;
        if (pc.axes == Axes::Standard || pc.axes == Axes::FitWidth) {
            double px = 0;
            // PROJ's ordinate of the centre latitude at the central meridian.
            proj.forward(centreLat, v.lon, px, c_);
            if (info_.centreBound) {
                const double b = z_ >= 1 ? *info_.centreBound - info_.halfRange / z_ : 0;
                if (std::fabs(c_) > b) c_ = c_ > 0 ? b : -b;
            }
        }
    }
    Plane at(std::uint32_t x, std::uint32_t y) const {
        const double s = v_.invert ? -1 : 1;
        switch (pc_.axes) {
        case Axes::Standard:
            return {s * (x - cx_) / h_ * info_.halfRange / z_,
                    c_ - s * (y - h_) / h_ * info_.halfRange / z_};
        case Axes::FitWidth:
            return {s * 2 * (x - cx_) / cx_ / z_, c_ - s * (y - h_) / h_ * info_.halfRange / z_};
        case Axes::HalfWidth:
            return {s * info_.halfRange * (x - cx_) / cx_ / z_,
                    -s * info_.halfRange * (y - h_) / cx_ / z_};
        case Axes::Round:
            return {s * (x - cx_) / h_ / z_, -s * (y - h_) / h_ / z_};
        }
        return {};
    }

  private:
    const ProjectionCase& pc_;
    const qv::ProjectionInfo& info_;
    const View& v_;
    double cx_, h_, z_, c_ = 0;
};

struct Rendered {
    std::vector<std::uint8_t> earth;
    std::vector<std::uint32_t> positions;
    std::vector<qv::GeoPoint> exact;
    qv::MapBuffers buffers;

    Rendered(std::uint32_t w, std::uint32_t h)
        : earth(std::size_t(w) * h * 4, 0x55), positions(std::size_t(w) * h),
          exact(std::size_t(w) * h) {
        buffers = {earth.data(), positions.data(), w, h, exact.data()};
        buffers.clearAlphaBytes(0, h);
    }
    bool onMap(std::uint32_t x, std::uint32_t y) const { return *buffers.earthPixel(x, y) == 0xFF; }
    qv::GeoPoint point(std::uint32_t x, std::uint32_t y) const {
        return exact[std::size_t(y) * buffers.width + x];
    }
};

Rendered render(ProjectionKind kind, const View& v) {
    Rendered r(v.width, v.height);
    const qv::ProjectionFrame f =
        qv::makeProjectionFrame(v.width, v.height, v.zoom, v.invert, v.lat, v.lon);
    qv::projectionForKind(kind)(f, 0, v.height, r.buffers);
    return r;
}

std::string definitionFor(const ProjectionCase& pc, const View& v, double centreLat) {
    std::string d = pc.definition;
    d += " +lon_0=" + std::to_string(v.lon);
    if (pc.axes == Axes::HalfWidth || pc.axes == Axes::Round)
        d += " +lat_0=" + std::to_string(centreLat);
    return d;
}

class ProjectionAgainstProj : public ::testing::TestWithParam<ProjectionCase> {};

TEST_P(ProjectionAgainstProj, PixelsShowThePointsProjGives) {
    const ProjectionCase& pc = GetParam();
    double worst = 0;
    for (const View& v : kViews) {
        const double centreLat = pc.offPoleCentre ? offPole(v.lat) : v.lat;
        const Proj proj(definitionFor(pc, v, centreLat));
        ASSERT_TRUE(proj.valid()) << pc.definition;
        const PlaneOfPixels plane(pc, v, proj, centreLat);
        const Rendered r = render(pc.kind, v);
        int compared = 0;
        for (std::uint32_t y = 0; y < v.height; ++y) {
            for (std::uint32_t x = 0; x < v.width; ++x) {
                const Plane p = plane.at(x, y);
                double lat = 0, lon = 0;
                const bool inverted = proj.inverse(p.x, p.y, lat, lon);
                double fx = 0, fy = 0;
                const bool inDomain = inverted && proj.forward(lat, lon, fx, fy) &&
                                      std::hypot(fx - p.x, fy - p.y) < 1e-9;
                const bool compare =
                    std::hypot(p.x, p.y) <= pc.discRadius && std::fabs(p.y) <= pc.yLimit;
                if (r.onMap(x, y) && compare && pc.axes == Axes::HalfWidth) {
                    // The transverse Mercator map repeats every 4 units upwards (a whole turn of
                    // the row angle), where PROJ's inverse knows only one turn: compare the
                    // engine's point through PROJ's forward projection instead.
                    const qv::GeoPoint g = r.point(x, y);
                    ASSERT_TRUE(proj.forward(g.latitude, g.longitude, fx, fy));
                    const double d = std::hypot(fx - p.x, std::remainder(fy - p.y, 4.0));
                    worst = std::max(worst, d);
                    EXPECT_LE(d, pc.tolerance) << "pixel " << x << "," << y;
                    ++compared;
                } else if (r.onMap(x, y) && compare) {
                    ASSERT_TRUE(inverted) << "pixel " << x << "," << y;
                    const qv::GeoPoint g = r.point(x, y);
                    const double d = arcDegrees(g.latitude, g.longitude, lat, lon);
                    worst = std::max(worst, d);
                    EXPECT_LE(d, pc.tolerance)
                        << "pixel " << x << "," << y << " shows " << g.latitude << ","
                        << g.longitude << " not " << lat << "," << lon << " view " << v.width << "x"
                        << v.height << " zoom " << v.zoom;
                    ++compared;
                } else if (!r.onMap(x, y) && compare) {
                    // Only points outside the projection's domain may be off the map (with a
                    // hair's breadth at its edge, where the two tests round differently).
                    const bool edge = inverted && std::hypot(fx - p.x, fy - p.y) < 1e-6;
                    EXPECT_TRUE(!inDomain || edge)
                        << "pixel " << x << "," << y << " is off the map";
                }
            }
        }
        EXPECT_GT(compared, int(v.width * v.height / 10));
    }
    RecordProperty("worst_degrees", std::to_string(worst));
    std::printf("projection %d: largest difference from PROJ %.3g %s\n", int(pc.kind), worst,
                pc.axes == Axes::HalfWidth ? "units on the plane" : "degrees");
}

INSTANTIATE_TEST_SUITE_P(All, ProjectionAgainstProj, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::to_string(int(info.param.kind)); });

// The table names each of the twelve codes once, and each has its comparison with PROJ above.
TEST(Projection, TheTableHoldsEveryCodeOnceAndEachIsCompared) {
    for (int code = 1; code <= 12; ++code) {
        const auto kind = ProjectionKind(code);
        EXPECT_EQ(std::count_if(qv::kProjections.begin(), qv::kProjections.end(),
                                [&](const auto& info) { return info.kind == kind; }),
                  1)
            << code;
        EXPECT_EQ(std::count_if(std::begin(kCases), std::end(kCases),
                                [&](const auto& pc) { return pc.kind == kind; }),
                  1)
            << code;
    }
    EXPECT_EQ(qv::projectionForKind(ProjectionKind(0)), nullptr);
    EXPECT_EQ(qv::projectionForKind(ProjectionKind(13)), nullptr);
}

// Inverting turns the picture by 180 degrees about the view centre.
TEST(Projection, InvertingTurnsThePictureAboutTheCentre) {
    const View v{121, 61, 130, 35, 40, false};
    View turned = v;
    turned.invert = true;
    for (const qv::ProjectionInfo& info : qv::kProjections) {
        const int kind = int(info.kind);
        const Rendered a = render(info.kind, v);
        const Rendered b = render(info.kind, turned);
        for (std::uint32_t y = 0; y < v.height; ++y)
            for (std::uint32_t x = 0; x < v.width; ++x) {
                const std::uint32_t mx = v.width - 1 - x, my = v.height - 1 - y;
                ASSERT_EQ(a.onMap(x, y), b.onMap(mx, my)) << kind << " at " << x << "," << y;
                if (!a.onMap(x, y)) continue;
                ASSERT_EQ(a.positions[y * v.width + x], b.positions[my * v.width + mx])
                    << kind << " at " << x << "," << y;
            }
    }
}

} // namespace
