#include "map/ViewPlanes.h"

#include "map/ShadingKernel.h"

#include <algorithm>

namespace qv {

// The planes lie one after the other, the 4-byte ones first, so that each stays aligned.
ViewPlanes::ViewPlanes(std::size_t pixels) : bytes_(pixels * kBytesPerPixel) {}

shading::GatheredPlanes ViewPlanes::planes() const {
    if (empty()) return {};
    const std::uint8_t* b = bytes_.data();
    const auto layer = [&](int i) {
        return reinterpret_cast<const std::uint32_t*>(b + layerStart(i));
    };
    const auto component = [&](int i) {
        return reinterpret_cast<const std::int16_t*>(b + componentStart(i));
    };
    return {{layer(0), layer(1), layer(2)}, component(0), component(1), component(2)};
}

void ViewPlanes::gatherRow(const std::uint8_t* cache, const std::uint32_t* positions,
                           std::uint32_t width, std::uint32_t row,
                           const std::vector<OnMapRun>& runs) {
    // The records of a batch of pixels, made from their position words and gone after it.
    constexpr std::uint32_t kBatch = 256;
    shading::PixelSample records[kBatch];
    // The planes' own pages, written only here.
    const shading::GatheredPlanes g = planes();
    std::int16_t* const x = const_cast<std::int16_t*>(g.x);
    std::int16_t* const y = const_cast<std::int16_t*>(g.y);
    std::int16_t* const z = const_cast<std::int16_t*>(g.z);
    for (const OnMapRun& run : runs)
        for (std::uint32_t from = run.x0; from < run.x1; from += kBatch) {
            const std::uint32_t count = std::min(kBatch, run.x1 - from);
            const std::size_t first = std::size_t(row) * width + from;
            shading::pixelSamples(positions + first, count, records);
            for (std::uint32_t i = 0; i < count; ++i) {
                x[first + i] = records[i].x;
                y[first + i] = records[i].y;
                z[first + i] = records[i].z;
            }
            std::uint32_t* const layers[3] = {const_cast<std::uint32_t*>(g.layers[0]) + first,
                                              const_cast<std::uint32_t*>(g.layers[1]) + first,
                                              const_cast<std::uint32_t*>(g.layers[2]) + first};
            shading::gatherLayers(cache, records, count, layers);
        }
}

} // namespace qv
