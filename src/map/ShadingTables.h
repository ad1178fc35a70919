#pragma once

#include "map/CacheLayout.h"

#include <cstdint>

// What the shading kernel reads: per pixel of a view a record made once from its position word,
// and a table of the day and moonlight weights by the sine of an altitude, so that a pixel needs
// no trigonometry, no division and no look-up but its own record.
namespace qv::shading {

// Bilinear fractions are kept in this many bits: the corner weights fit 16-bit factors.
inline constexpr int kFractionBits = 10;

// A pixel of a view, 12 bytes: the cache cell of the top-left sample around its point (row x
// 2701 + column) and the column fraction of the point between the samples, packed in one word;
// the row fraction; and the unit vector of the point x 32767 (x towards 0 N 0 E, y towards 0 N
// 90 E, z towards the north pole), whose dot product with a body's is the sine of the body's
// altitude there. A new view makes them from its position words and gathers its samples at
// them; a kept view's frames read only the gathered samples and vectors.
struct PixelSample {
    static constexpr int kCellBits = 22; // 2701 x 1351 cells
    std::uint32_t cellAndFx = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t z = 0;
    std::uint16_t fy = 0;

    // The byte offset of the sample in the cache file's day layer.
    std::uint32_t offset() const {
        return (cellAndFx & ((1u << kCellBits) - 1)) * std::uint32_t(cache::kTripleBytes);
    }
    std::uint32_t fx() const { return cellAndFx >> kCellBits; }
};
static_assert(sizeof(PixelSample) == 12);
static_assert(cache::kColumns * cache::kRows <= 1 << PixelSample::kCellBits);
static_assert(kFractionBits <= 32 - PixelSample::kCellBits);
inline constexpr double kUnitScale = 32767;

// A kept view's samples, gathered once when its pixels were projected: for each pixel, in the
// order of the screen's rows, the bilinear sample of each layer (red | green << 8 | blue << 16,
// as the kernel samples it) and the pixel's unit vector. In a kept view a pixel's sample never
// moves, so a frame reads these in order instead of walking the cache file; each layer and each
// component is a plane of its own, so that a pixel in full day reads the day plane alone.
struct GatheredPlanes {
    const std::uint32_t* layers[3] = {}; // day, moonlit night, dark night
    const std::int16_t* x = nullptr;
    const std::int16_t* y = nullptr;
    const std::int16_t* z = nullptr;
    bool empty() const { return !layers[0]; }
};

// The record of a position word (latitude fraction x 65535 in the low 16 bits, longitude
// fraction in the high 16).
PixelSample pixelSample(std::uint32_t position);
// The records of `count` position words into `out`.
void pixelSamples(const std::uint32_t* positions, std::uint32_t count, PixelSample* out);
// The same for a run of a row of a view, the same records made faster where the row has one
// latitude (the cylindrical and pseudo-cylindrical maps), the more where it also has the
// longitudes of the last such run on this thread (the cylindrical ones).
void rowPixelSamples(const std::uint32_t* positions, std::uint32_t count, PixelSample* out);

// The day and moonlight weights (x 65536) by the sine of the altitude, from sin(-12 degrees),
// below which both are 0, to sin(6 degrees), from which both are 1.
struct Weights {
    std::uint32_t day = 0;
    std::uint32_t moon = 0;
};
inline constexpr int kWeightSteps = 4096;
struct WeightTable {
    const Weights* weights = nullptr;
    float lowSine = 0;  // the sine of entry 0
    float highSine = 0; // the sine of the last entry
    float stepsPerUnit = 0;
};
const WeightTable& weightsBySine();

} // namespace qv::shading
