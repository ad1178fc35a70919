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

// Per latitude word: the sine and cosine of the latitude, the first cell of its cache row and its
// row fraction; per longitude word the same for the longitude and its column.
struct AxisEntry {
    double sin = 0;
    double cos = 1;
    std::uint32_t cell = 0;
    std::uint16_t fraction = 0;
};

struct AxisTables {
    std::vector<AxisEntry> latitude = std::vector<AxisEntry>(kWords);
    std::vector<AxisEntry> longitude = std::vector<AxisEntry>(kWords);
    AxisTables() {
        for (std::uint32_t w = 0; w < kWords; ++w) {
            const double phi = (w / 65535.0 * 180 - 90) * -kDegToRad;
            const Sample row = sampleOf(w, cache::kMapRows);
            latitude[w] = {std::sin(phi), std::cos(phi), std::uint32_t(row.index * cache::kColumns),
                           std::uint16_t(row.fraction)};
            const double lambda = (w / 65535.0 * 360 - 180) * kDegToRad;
            const Sample column = sampleOf(w, cache::kMapColumns);
            longitude[w] = {std::sin(lambda), std::cos(lambda), std::uint32_t(column.index),
                            std::uint16_t(column.fraction)};
        }
    }
};

const AxisTables& axisTables() {
    static const AxisTables tables;
    return tables;
}

// Rounded half away from zero, as lround would, without its call: |v| <= 1.
std::int16_t unitComponent(double v) {
    return std::int16_t(v * kUnitScale + (v >= 0 ? 0.5 : -0.5));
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

namespace {

// Written field by field into where the record goes: a record made on the stack and copied out
// was read back whole before its 16-bit parts had landed, which stalled every pixel.
inline void fillPixelSample(const AxisTables& t, std::uint32_t position, PixelSample& p) {
    const AxisEntry& lat = t.latitude[position & 0xFFFF];
    const AxisEntry& lon = t.longitude[position >> 16];
    p.cellAndFx = (lat.cell + lon.cell) | std::uint32_t(lon.fraction) << PixelSample::kCellBits;
    p.fy = lat.fraction;
    p.x = unitComponent(lat.cos * lon.cos);
    p.y = unitComponent(lat.cos * lon.sin);
    p.z = unitComponent(lat.sin);
}

} // namespace

PixelSample pixelSample(std::uint32_t position) {
    PixelSample p;
    fillPixelSample(axisTables(), position, p);
    return p;
}

void pixelSamples(const std::uint32_t* positions, std::uint32_t count, PixelSample* out) {
    const AxisTables& t = axisTables();
    for (std::uint32_t i = 0; i < count; ++i)
        fillPixelSample(t, positions[i], out[i]);
}

const WeightTable& weightsBySine() {
    static const SineWeights weights;
    return weights.table;
}

} // namespace qv::shading
