#include "map/Shading.h"

#include "astronomy/Polynomial.h"
#include "map/CacheSampler.h"
#include "map/MapCodes.h"

#include <algorithm>

namespace qv {

using namespace mapmath;

double dayWeight(double as) {
    if (as > 6) return 1;
    if (as > 0) return 1 - integerPower(3, 6 - as) / 864;
    if (as > -12) return 0.75 * integerPower(2, as + 12) / 144;
    return 0; // also NaN
}

double moonWeight(double am) {
    if (am >= 6) return 1;
    if (am >= 0) return integerPower(2, am) / 36;
    return 0; // also NaN
}

double bodyAltitude(double sinD, double cosD, double sinP, double cosP, double cosDeltaLon) {
    // Rounding can push the cosine just past 1 at the sub-point itself.
    return clampedAcos(sinD * sinP + cosD * cosP * cosDeltaLon) * -kRadToDeg + 90;
}

namespace {

constexpr std::uint32_t kWords = 65536;

double latitudeOfWord(std::uint32_t word) {
    return (word / 65535.0 * 180 - 90) * -kDegToRad;
}
double longitudeOfWord(std::uint32_t word) {
    return (word / 65535.0 * 360 - 180) * kDegToRad;
}

// Sine and cosine of the latitude of every 16-bit latitude word, made once.
struct LatitudeTable {
    std::vector<double> sin, cos;
    LatitudeTable() : sin(kWords), cos(kWords) {
        for (std::uint32_t w = 0; w < kWords; ++w) {
            sin[w] = std::sin(latitudeOfWord(w));
            cos[w] = std::cos(latitudeOfWord(w));
        }
    }
};
const LatitudeTable& latitudeTable() {
    static const LatitudeTable table;
    return table;
}

void fillLongitudeCosines(std::vector<double>& table, double bodyLon) {
    table.resize(kWords);
    for (std::uint32_t w = 0; w < kWords; ++w)
        table[w] = std::cos(longitudeOfWord(w) - bodyLon);
}

} // namespace

ShadingFrame makeShadingFrame(GeoPoint sun, GeoPoint moon, int shadingKind, int brightnessPercent,
                              int projectionKind, const ProjectionFrame& geometry,
                              const std::uint8_t* cache, LongitudeCosines& tables) {
    ShadingFrame s;
    s.sinSunLat = std::sin(sun.latitude * kDegToRad);
    s.cosSunLat = std::cos(sun.latitude * kDegToRad);
    s.sinMoonLat = std::sin(moon.latitude * kDegToRad);
    s.cosMoonLat = std::cos(moon.latitude * kDegToRad);
    s.shading = shadingKind;
    s.moonFromAltitude = shadingKind == int(ShadingKind::MoonAltitude);
    latitudeTable(); // made before any thread shades
    fillLongitudeCosines(tables.sun, sun.longitude * kDegToRad);
    s.sunLonCos = tables.sun.data();
    if (s.moonFromAltitude) {
        fillLongitudeCosines(tables.moon, moon.longitude * kDegToRad);
        s.moonLonCos = tables.moon.data();
    }
    s.fixedMoonWeight =
        shadingKind == int(ShadingKind::Moonlit) || shadingKind == int(ShadingKind::MoonlitAlso)
            ? 1
            : 0;
    s.brightness = std::max(brightnessPercent, 0) / 100.0;
    s.cache = cache;
    s.rim = projectionKind == int(ProjectionKind::Azimuthal) ||
            projectionKind == int(ProjectionKind::Globe);
    s.rimRadius = geometry.z * geometry.h;
    s.rimCx = geometry.cx;
    s.rimCy = geometry.h;
    return s;
}

namespace {

std::uint32_t channel(std::uint32_t colour, int shift) {
    return (colour >> shift) & 0xFF;
}

// Per channel trunc(a x (1 - w) + b x w).
std::uint32_t mix(std::uint32_t a, std::uint32_t b, double w) {
    std::uint32_t out = 0;
    for (int shift = 16; shift >= 0; shift -= 8)
        out |= std::uint32_t(channel(a, shift) * (1 - w) + channel(b, shift) * w) << shift;
    return out;
}

std::uint32_t shadedColour(const ShadingFrame& s, std::uint32_t position) {
    const std::uint32_t gw = position >> 16, fw = position & 0xFFFF;
    const DoublePoint at{gw / 65535.0 * (cache::kMapColumns - 1),
                         fw / 65535.0 * (cache::kMapRows - 1)};
    const LatitudeTable& lat = latitudeTable();
    const double sinP = lat.sin[fw], cosP = lat.cos[fw];
    const double as = bodyAltitude(s.sinSunLat, s.cosSunLat, sinP, cosP, s.sunLonCos[gw]);
    std::uint32_t solar = 0, lunar = 0, night = 0;
    if (as > 6 || s.shading == int(ShadingKind::NoNight)) {
        getInterleavedPixelsAtPoint(at, s.cache, &solar, nullptr, nullptr);
        return solar;
    }
    const double d = dayWeight(as);
    const double m =
        s.moonFromAltitude
            ? moonWeight(bodyAltitude(s.sinMoonLat, s.cosMoonLat, sinP, cosP, s.moonLonCos[gw]))
            : s.fixedMoonWeight;
    getInterleavedPixelsAtPoint(at, s.cache, &solar, &lunar, &night);
    return mix(mix(night, lunar, m), solar, d);
}

} // namespace

void shadeRow(const ShadingFrame& s, std::uint32_t row, MapBuffers& buffers) {
    for (std::uint32_t x = 0; x < buffers.width; ++x) {
        std::uint8_t* p = buffers.earthPixel(x, row);
        const bool onMap = p[0] != 0;
        p[0] = 0xFF;
        if (!onMap || !s.cache) continue;
        const std::uint32_t background =
            std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
        std::uint32_t colour =
            shadedColour(s, buffers.positions[std::size_t(row) * buffers.width + x]);
        if (s.rim) {
            const double dx = x - s.rimCx, dy = row - s.rimCy;
            const double dist = std::sqrt(dx * dx + dy * dy);
            if (dist > s.rimRadius - 3)
                colour = mix(colour, background, std::min(dist - (s.rimRadius - 3), 3.0) / 3);
        }
        for (int k = 0; k < 3; ++k)
            p[1 + k] = std::uint8_t(std::min(channel(colour, 16 - 8 * k) * s.brightness, 255.0));
    }
}

} // namespace qv
