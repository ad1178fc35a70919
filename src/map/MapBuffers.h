#pragma once

#include "map/MapMath.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace qv {

struct GeoPoint {
    double latitude = 0;
    double longitude = 0;
};

// Columns x0 to x1 - 1 of a row, all on the map.
struct OnMapRun {
    std::uint32_t x0 = 0;
    std::uint32_t x1 = 0;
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

    // The on-map pixels of row y, from its marks.
    void collectRuns(std::uint32_t y, std::vector<OnMapRun>& runs) const {
        runs.clear();
        const std::uint8_t* line = earthPixel(0, y);
        for (std::uint32_t x = 0; x < width;) {
            if (!line[4 * x]) {
                ++x;
                continue;
            }
            const std::uint32_t x0 = x;
            while (x < width && line[4 * x])
                ++x;
            runs.push_back({x0, x});
        }
    }

    // Marks row y again from its runs, as the projection left it.
    void markRuns(std::uint32_t y, const std::vector<OnMapRun>& runs) {
        std::uint8_t* line = earthPixel(0, y);
        std::uint32_t x = 0;
        for (const OnMapRun& run : runs) {
            for (; x < run.x0; ++x)
                line[4 * x] = 0;
            for (; x < run.x1; ++x)
                line[4 * x] = 0xFF;
        }
        for (; x < width; ++x)
            line[4 * x] = 0;
    }

    // The position word's halves: a latitude beyond the poles is held at the poles. Both
    // fractions lie in [0, 1]: adding a half rounds halves away from zero, as lround does,
    // without its call.
    static std::uint32_t latitudeWord(double latitude) {
        double f = (90 - latitude) / 180;
        f = f < 0 ? 0 : (f > 1 ? 1 : f);
        return std::uint32_t(f * 65535 + 0.5) & 0xFFFF;
    }
    static std::uint32_t longitudeWord(double longitude) {
        double g = mapmath::reduce360(longitude + 180) / 360;
        g = g < 0 ? 0 : (g > 1 ? 1 : g); // rounding of enormous longitudes
        return (std::uint32_t(g * 65535 + 0.5) & 0xFFFF) << 16;
    }

    // Marks pixel (x, y) as on the map and stores its point. A point with no value (NaN or
    // infinite) leaves the pixel off the map; latitudes beyond the poles are held at the poles.
    void setPixelGeoPoint(std::uint32_t x, std::uint32_t y, double latitude, double longitude) {
        if (!std::isfinite(latitude) || !std::isfinite(longitude)) return;
        const std::size_t i = std::size_t(y) * width + x;
        positions[i] = latitudeWord(latitude) | longitudeWord(longitude);
        earth[i * 4] = 0xFF;
        if (exact) exact[i] = {latitude, longitude};
    }

    // A row's one latitude with its word, for the maps in which a row keeps its latitude.
    struct RowLatitude {
        double degrees = 0;
        std::uint32_t word = 0;
        bool finite = false;
    };
    static RowLatitude rowLatitude(double latitude) {
        if (!std::isfinite(latitude)) return {latitude, 0, false};
        return {latitude, latitudeWord(latitude), true};
    }
    // setPixelGeoPoint at the row's latitude, its word made once.
    void setPixelGeoPoint(std::uint32_t x, std::uint32_t y, const RowLatitude& row,
                          double longitude) {
        if (!row.finite || !std::isfinite(longitude)) return;
        const std::size_t i = std::size_t(y) * width + x;
        positions[i] = row.word | longitudeWord(longitude);
        earth[i * 4] = 0xFF;
        if (exact) exact[i] = {row.degrees, longitude};
    }

    // setPixelGeoPoint for every column of row y at one latitude, column x at longitudes[x],
    // whose word (longitudeWord, or kNoWord for a longitude with no value) is words[x].
    static constexpr std::uint32_t kNoWord = 0xFFFFFFFF;
    void setRowGeoPoints(std::uint32_t y, double latitude, const double* longitudes,
                         const std::uint32_t* words) {
        if (!std::isfinite(latitude)) return;
        if (exact) {
            for (std::uint32_t x = 0; x < width; ++x)
                setPixelGeoPoint(x, y, latitude, longitudes[x]);
            return;
        }
        const std::uint32_t row = latitudeWord(latitude);
        std::uint32_t* out = positions + std::size_t(y) * width;
        std::uint8_t* marks = earthPixel(0, y);
        for (std::uint32_t x = 0; x < width; ++x) {
            if (words[x] == kNoWord) continue;
            out[x] = row | words[x];
            marks[4 * x] = 0xFF;
        }
    }
};

} // namespace qv
