#pragma once

// A map controller stand-in for the engine tests: owned buffers, fixed clocks, recorded row
// deadlines and an optional stop request after a number of rows.

#include "map/CacheLayout.h"
#include "map/MapEngineHost.h"

#include <cstdint>
#include <vector>

class MapTestHost : public qv::MapEngineHost {
  public:
    MapTestHost(std::uint32_t width, std::uint32_t height)
        : width_(width), height_(height), earth(std::size_t(width) * height * 4),
          positions(std::size_t(width) * height) {
        params.displayZoomLevel = 100;
        params.displayCentering = qv::CenteringKind::Origin;
        params.displayImage = qv::MapImageKind::Satellite;
        params.displayProjection = qv::ProjectionKind::Equirectangular;
        params.displayShading = qv::ShadingKind::DarkNight;
        params.displayUpdateFrequency = 1;
        params.displayBackground = 1;
        params.displayBrightness = 100;
        paintBackground(10, 20, 30);
    }

    // The starfield stand-in: one colour in every pixel.
    void paintBackground(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        for (std::size_t i = 0; i < earth.size(); i += 4) {
            earth[i] = 0x00;
            earth[i + 1] = r;
            earth[i + 2] = g;
            earth[i + 3] = b;
        }
    }
    const std::uint8_t* pixel(std::uint32_t x, std::uint32_t y) const {
        return &earth[(std::size_t(y) * width_ + x) * 4];
    }

    const qv::MapParameters& parameters() const override { return params; }
    const std::uint8_t* cacheBaseAddress(qv::MapImageKind kind) const override {
        return kind == qv::MapImageKind::Satellite || kind == qv::MapImageKind::Political ? cache
                                                                                          : nullptr;
    }
    std::uint32_t pixelsWide() const override { return width_; }
    std::uint32_t pixelsHigh() const override { return height_; }
    std::uint8_t* earthBaseAddr() override { return earth.data(); }
    std::uint32_t* posBaseAddr() override { return positions.data(); }
    bool renderImmediately() const override { return immediately; }
    bool renderDistributed() const override { return true; }
    bool waitForStopUntil(qv::PaceTime deadline) override {
        deadlines.push_back(deadline.time_since_epoch().count());
        return int(deadlines.size()) == stopAfterRows;
    }
    bool stopRequested() const override { return stopProjection; }
    qv::Instant currentInstant() const override { return clock; }
    qv::PaceTime paceNow() const override {
        return qv::PaceTime(std::chrono::duration<double>(pace));
    }

    qv::MapParameters params;
    const std::uint8_t* cache = nullptr;
    bool immediately = true;
    int stopAfterRows = -1;
    bool stopProjection = false;   // asked between the rows of a projection
    qv::Instant clock;             // the wall clock
    double pace = 0;               // the pacing clock, seconds
    std::vector<double> deadlines; // seconds on the pacing clock

  private:
    std::uint32_t width_, height_;

  public:
    std::vector<std::uint8_t> earth;
    std::vector<std::uint32_t> positions;
};

// A cache file in memory whose three layers are each one colour.
inline std::vector<std::uint8_t> uniformCache(std::uint32_t solar, std::uint32_t lunar,
                                              std::uint32_t night) {
    std::vector<std::uint8_t> file(qv::cache::kFileSize, 0);
    const std::uint32_t colours[3] = {solar, lunar, night};
    for (int row = 0; row < qv::cache::kRows; ++row)
        for (int col = 0; col < qv::cache::kColumns; ++col)
            for (int layer = 0; layer < 3; ++layer)
                for (int k = 0; k < 3; ++k)
                    file[qv::cache::byteOffset(col, row, layer, k)] =
                        std::uint8_t(colours[layer] >> (16 - 8 * k));
    return file;
}

// Every byte of every layer unrelated to its neighbours: the sampler's rounding shows at once.
inline const std::vector<std::uint8_t>& noisyCache() {
    static const std::vector<std::uint8_t> file = [] {
        std::vector<std::uint8_t> f(qv::cache::kFileSize);
        std::uint32_t state = 12345;
        for (std::size_t i = 0; i < qv::cache::kDataBytes; ++i) {
            state = state * 1664525u + 1013904223u;
            f[i] = std::uint8_t(state >> 24);
        }
        return f;
    }();
    return file;
}
