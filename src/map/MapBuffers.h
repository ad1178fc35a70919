#pragma once

#include "map/MapMath.h"

#include <cmath>
#include <cstdint>

namespace qv {

struct GeoPoint {
    double latitude = 0;
    double longitude = 0;
};

// The two buffers of a frame, both W x H entries in rows, top row first: the earth bitmap (four
// bytes per pixel in the order alpha, red, green, blue) and the position buffer (per pixel the
// latitude fraction x 65535 in the low 16 bits, the longitude fraction x 65535 in the high 16).
struct MapBuffers {
    std::uint8_t* earth = nullptr;
    std::uint32_t* positions = nullptr;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // When set, also receives each on-map pixel's exact latitude and longitude (degrees).
    GeoPoint* exact = nullptr;

    std::uint8_t* earthPixel(std::uint32_t x, std::uint32_t y) const {
        return earth + (std::size_t(y) * width + x) * 4;
    }

    // Marks every pixel of rows y0 to y1 - 1 as off the map; the colours stay.
    void clearAlphaBytes(std::uint32_t y0, std::uint32_t y1) {
        for (std::size_t i = std::size_t(y0) * width; i < std::size_t(y1) * width; ++i)
            earth[i * 4] = 0;
    }

    // Marks pixel (x, y) as on the map and stores its point. A point with no value (NaN or
    // infinite) leaves the pixel off the map; latitudes beyond the poles are held at the poles.
    void setPixelGeoPoint(std::uint32_t x, std::uint32_t y, double latitude, double longitude) {
        if (!std::isfinite(latitude) || !std::isfinite(longitude)) return;
        double f = (90 - latitude) / 180;
        f = f < 0 ? 0 : (f > 1 ? 1 : f);
        double g = mapmath::reduce360(longitude + 180) / 360;
        g = g < 0 ? 0 : (g > 1 ? 1 : g); // rounding of enormous longitudes
        const auto fw = std::uint32_t(std::lround(f * 65535)) & 0xFFFF;
        const auto gw = std::uint32_t(std::lround(g * 65535)) & 0xFFFF;
        const std::size_t i = std::size_t(y) * width + x;
        positions[i] = fw | (gw << 16);
        earth[i * 4] = 0xFF;
        if (exact) exact[i] = {latitude, longitude};
    }
};

} // namespace qv
