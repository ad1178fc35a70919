#pragma once

#include "map/CacheLayout.h"
#include "map/Shading.h"
#include "map/ShadingTables.h"

#include <cstddef>
#include <cstdint>

// What the loops over a row's pixels share: the one-pixel kernel in Shading.cpp and the
// eight-pixel one in ShadingWide.cpp.
namespace qv::shading {

// What the loop over a row's pixels reads of the frame, copied out of it so that it stays in
// registers: the stores into the bitmap's bytes could otherwise alias any of the frame's fields.
struct Kernel {
    const std::uint8_t* cache = nullptr;
    BodyVector sun, moon;
    const Weights* weights = nullptr;
    float lowSine = 0, highSine = 0, stepsPerUnit = 0;
    bool allDay = false;
    bool moonFromAltitude = false;
    std::uint32_t fixedMoonWeight = 0;
};

inline Kernel kernelOf(const ShadingFrame& s) {
    return {s.cache,
            s.sun,
            s.moon,
            s.weights.weights,
            s.weights.lowSine,
            s.weights.highSine,
            s.weights.stepsPerUnit,
            s.allDay,
            s.moonFromAltitude,
            s.fixedMoonWeight};
}

inline constexpr std::size_t kLunar = cache::kLayerBytes, kNight = 2 * cache::kLayerBytes;

// The layers a pixel reads, as bits.
inline constexpr unsigned kReadsSolar = 1, kReadsLunar = 2, kReadsNight = 4;

// How far ahead in a run the samples are fetched.
inline constexpr std::uint32_t kAhead = 24;

// Fetches the two rows of samples that a pixel ahead will read in the layers `reads`: those of
// the pixel being shaded, whose light the pixels near it nearly always share.
inline void prefetchSample(const Kernel& k, const PixelSample& p, unsigned reads) {
    const std::uint8_t* a = k.cache + p.offset();
    const auto fetch = [&](std::size_t layer) {
        __builtin_prefetch(a + layer);
        __builtin_prefetch(a + layer + cache::kRowBytes);
    };
    if (reads & kReadsSolar) fetch(0);
    if (reads & kReadsLunar) fetch(kLunar);
    if (reads & kReadsNight) fetch(kNight);
}

// Whether this processor runs shadeEights (it needs AVX2).
bool wideKernelAvailable();

// The pixel words (colour << 8 | 0xFF, colour red | green << 8 | blue << 16) of the first
// 8 x `groups` pixels of `p` into `out`, exactly as the one-pixel kernel shades them, fetching
// the samples ahead of them among the `run` pixels of `p` that lie on the map. `reads` gets the
// layers that the last eight took. Only where wideKernelAvailable().
void shadeEights(const Kernel& k, const PixelSample* p, std::uint32_t groups, std::uint32_t run,
                 std::uint8_t* out, unsigned& reads);

// The same for the pixels first to first + 8 x `groups` - 1 of a view from their gathered
// samples, read in order.
void shadeGatheredEights(const Kernel& k, const GatheredPlanes& g, std::size_t first,
                         std::uint32_t groups, std::uint8_t* out);

// The bilinear samples of the three layers of `cache` at `count` records into layers[0] (day),
// layers[1] (moonlit) and layers[2] (dark night), as the kernels sample them; eight at a time
// where the processor can.
void gatherLayers(const std::uint8_t* cache, const PixelSample* p, std::uint32_t count,
                  std::uint32_t* const layers[3]);
// The first 8 x `groups` of them, fetching ahead among all `count`. Only where
// wideKernelAvailable().
void gatherEights(const std::uint8_t* cache, const PixelSample* p, std::uint32_t groups,
                  std::uint32_t count, std::uint32_t* const layers[3]);

} // namespace qv::shading
