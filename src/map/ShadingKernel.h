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

// Whether this processor runs shadeEight (it needs AVX2).
bool wideKernelAvailable();

// The pixel words (colour << 8 | 0xFF, colour red | green << 8 | blue << 16) of the eight pixels
// of `p` into `out`, exactly as the one-pixel kernel shades them; `reads` gets the layers any of
// them took. Only where wideKernelAvailable().
void shadeEight(const Kernel& k, const PixelSample* p, std::uint8_t* out, unsigned& reads);

} // namespace qv::shading
