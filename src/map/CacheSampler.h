#pragma once

#include "astronomy/DoublePoint.h"
#include "map/CacheLayout.h"

#include <cstdint>

// Bilinear samples of a mapped cache file. Colours are 0x00RRGGBB.
namespace qv {

namespace cache {

// Keeps a sample coordinate within [0, limit]; NaN becomes 0. The sampler reads one column and
// one row beyond the point, which the repeated column 2700 and row 1350 provide.
inline double clampSampleCoordinate(double v, double limit) {
    return v >= 0 ? (v <= limit ? v : limit) : 0;
}

// The bilinear sample of the layer whose top-left triple is at `a`, with fractions fx and fy.
inline std::uint32_t bilinearTriple(const std::uint8_t* a, double fx, double fy) {
    const double w00 = (1 - fx) * (1 - fy), w10 = fx * (1 - fy);
    const double w01 = (1 - fx) * fy, w11 = fx * fy;
    std::uint32_t colour = 0;
    for (int k = 0; k < 3; ++k) {
        const double v = a[k] * w00 + a[kTripleBytes + k] * w10 + a[kRowBytes + k] * w01 +
                         a[kRowBytes + kTripleBytes + k] * w11 + 0.5;
        colour = (colour << 8) | std::uint32_t(v);
    }
    return colour;
}

} // namespace cache

// The bilinear samples at `p` (x 0-2699 eastwards from 180 W, y 0-1349 southwards from 90 N) of
// each layer whose destination is given.
inline void getInterleavedPixelsAtPoint(DoublePoint p, const std::uint8_t* source,
                                        std::uint32_t* solar, std::uint32_t* lunar,
                                        std::uint32_t* night) {
    const double x = cache::clampSampleCoordinate(p.x, cache::kMapColumns - 1);
    const double y = cache::clampSampleCoordinate(p.y, cache::kMapRows - 1);
    const int ix = int(x), iy = int(y);
    const std::uint8_t* a = source + cache::byteOffset(ix, iy, 0, 0);
    const double fx = x - ix, fy = y - iy;
    if (solar) *solar = cache::bilinearTriple(a, fx, fy);
    if (lunar) *lunar = cache::bilinearTriple(a + cache::kLayerBytes, fx, fy);
    if (night) *night = cache::bilinearTriple(a + 2 * cache::kLayerBytes, fx, fy);
}

} // namespace qv
