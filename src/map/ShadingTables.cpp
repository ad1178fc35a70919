#include "map/ShadingTables.h"

#include "map/CacheLayout.h"
#include "map/MapMath.h"
#include "map/Shading.h"

#include <cmath>
#include <vector>

namespace qv::shading {

using namespace mapmath;

namespace {

constexpr std::uint32_t kWords = 65536;
constexpr std::uint32_t kOne = 1u << kFractionBits;

struct Sample {
    std::uint32_t index = 0;
    std::uint32_t fraction = 0;
};

// The cell and fraction of the sample coordinate of a word on an axis of `cells` cells; the
// fraction is rounded, and a fraction that rounds up to a whole cell moves to the next cell,
// which lies within the map because the coordinate never passes the last cell.
Sample sampleOf(std::uint32_t word, int cells) {
    const double v = word / 65535.0 * (cells - 1);
    Sample s;
    s.index = std::uint32_t(v);
    s.fraction = std::uint32_t(std::lround((v - s.index) * kOne));
    if (s.fraction == kOne) {
        ++s.index;
        s.fraction = 0;
    }
    return s;
}

struct LatitudeTable {
    std::vector<LatitudeSample> entries = std::vector<LatitudeSample>(kWords);
    LatitudeTable() {
        for (std::uint32_t w = 0; w < kWords; ++w) {
            const double phi = (w / 65535.0 * 180 - 90) * -kDegToRad;
            const Sample s = sampleOf(w, cache::kMapRows);
            entries[w] = {float(std::sin(phi)), float(std::cos(phi)),
                          std::uint32_t(s.index * cache::kRowBytes), s.fraction};
        }
    }
};

struct LongitudeTable {
    std::vector<std::uint32_t> samples = std::vector<std::uint32_t>(kWords);
    std::vector<LongitudeTrig> trig = std::vector<LongitudeTrig>(kWords);
    LongitudeTable() {
        for (std::uint32_t w = 0; w < kWords; ++w) {
            const double lambda = (w / 65535.0 * 360 - 180) * kDegToRad;
            const Sample s = sampleOf(w, cache::kMapColumns);
            samples[w] = s.index * cache::kPixelBytes | s.fraction << 16;
            trig[w] = {std::cos(lambda), std::sin(lambda)};
        }
    }
};

const LongitudeTable& longitudeTable() {
    static const LongitudeTable table;
    return table;
}

struct SineWeights {
    std::vector<Weights> entries = std::vector<Weights>(kWeightSteps);
    WeightTable table;
    SineWeights() {
        const double low = std::sin(-12 * kDegToRad), high = std::sin(6 * kDegToRad);
        const double step = (high - low) / (kWeightSteps - 1);
        for (int i = 0; i < kWeightSteps; ++i) {
            const double altitude = std::asin(low + i * step) * kRadToDeg;
            entries[i] = {std::uint32_t(std::lround(dayWeight(altitude) * 65536)),
                          std::uint32_t(std::lround(moonWeight(altitude) * 65536))};
        }
        // The ends are exact, whatever the rounding of the arc sine.
        entries.front() = {0, 0};
        entries.back() = {65536, 65536};
        table = {entries.data(), float(low), float(high), float(1 / step)};
    }
};

} // namespace

const LatitudeSample* latitudeSamples() {
    static const LatitudeTable table;
    return table.entries.data();
}

const std::uint32_t* longitudeSamples() {
    return longitudeTable().samples.data();
}

const LongitudeTrig* longitudeTrig() {
    return longitudeTable().trig.data();
}

const WeightTable& weightsBySine() {
    static const SineWeights weights;
    return weights.table;
}

} // namespace qv::shading
