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

double bodyAltitudeAt(double sinD, double cosD, double lonB, double sinP, double cosP, double lon) {
    // Rounding can push the cosine just past 1 at the sub-point itself.
    return clampedAcos(sinD * sinP + cosD * cosP * std::cos(lon - lonB)) * -kRadToDeg + 90;
}

ShadingFrame makeShadingFrame(GeoPoint sun, GeoPoint moon, int shadingKind, int brightnessPercent,
                              int projectionKind, const ProjectionFrame& geometry,
                              const std::uint8_t* cache) {
    ShadingFrame s;
    s.sinSunLat = std::sin(sun.latitude * kDegToRad);
    s.cosSunLat = std::cos(sun.latitude * kDegToRad);
    s.sunLon = sun.longitude * kDegToRad;
    s.sinMoonLat = std::sin(moon.latitude * kDegToRad);
    s.cosMoonLat = std::cos(moon.latitude * kDegToRad);
    s.moonLon = moon.longitude * kDegToRad;
    s.shading = shadingKind;
    s.moonFromAltitude = shadingKind == int(ShadingKind::MoonAltitude);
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
    const double g = (position >> 16) / 65535.0, f = (position & 0xFFFF) / 65535.0;
    const DoublePoint at{g * (cache::kMapColumns - 1), f * (cache::kMapRows - 1)};
    const double phi = (f * 180 - 90) * -kDegToRad, lam = (g * 360 - 180) * kDegToRad;
    const double sinP = std::sin(phi), cosP = std::cos(phi);
    const double as = bodyAltitudeAt(s.sinSunLat, s.cosSunLat, s.sunLon, sinP, cosP, lam);
    std::uint32_t solar = 0, lunar = 0, night = 0;
    if (as > 6 || s.shading == int(ShadingKind::NoNight)) {
        getInterleavedPixelsAtPoint(at, s.cache, &solar, nullptr, nullptr);
        return solar;
    }
    const double d = dayWeight(as);
    const double m =
        s.moonFromAltitude
            ? moonWeight(bodyAltitudeAt(s.sinMoonLat, s.cosMoonLat, s.moonLon, sinP, cosP, lam))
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
