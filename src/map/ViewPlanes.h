#pragma once

#include "map/MapBuffers.h"
#include "map/PageBuffer.h"
#include "map/ShadingTables.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv {

// The gathered samples of a kept view's pixels (shading::GatheredPlanes), 18 bytes a pixel in
// pages of their own: the three layers' samples, then the three components of the unit vectors.
class ViewPlanes {
  public:
    ViewPlanes() = default;
    // Room for `pixels`; none when the system has no memory for them.
    explicit ViewPlanes(std::size_t pixels);

    std::size_t pixels() const { return bytes_.size() / kBytesPerPixel; }
    bool empty() const { return bytes_.empty(); }
    shading::GatheredPlanes planes() const;

    // Gathers from `cache` the on-map pixels `runs` of row `row` of a view `width` pixels wide,
    // from their position words.
    void gatherRow(const std::uint8_t* cache, const std::uint32_t* positions, std::uint32_t width,
                   std::uint32_t row, const std::vector<OnMapRun>& runs);

  private:
    static constexpr std::size_t kBytesPerPixel = 3 * 4 + 3 * 2;
    // Where in the bytes a layer's plane and a component's plane begin.
    std::size_t layerStart(int i) const { return std::size_t(i) * 4 * pixels(); }
    std::size_t componentStart(int i) const { return (12 + std::size_t(i) * 2) * pixels(); }

    PageBuffer<std::uint8_t> bytes_;
};

} // namespace qv
