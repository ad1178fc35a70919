#include "map/ShadingTables.h"

#include "map/Avx2.h"
#include "map/CacheLayout.h"
#include "map/MapMath.h"
#include "map/Shading.h"
#include "map/ShadingKernel.h"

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

// The longitude halves of a row's words, with what the records take of each, kept from the last
// row on this thread: in the cylindrical maps every row has the columns' longitudes of the row
// before, so only its one latitude is new.
struct RowLongitudes {
    std::vector<std::uint32_t> words;
    std::vector<double> sin, cos;
    std::vector<std::uint32_t> cells; // column | column fraction << kCellBits

    // Makes the kept longitudes those of `positions` where they are not.
    void keep(const AxisTables& t, const std::uint32_t* positions, std::uint32_t count) {
        std::uint32_t differ = words.size() != count;
        for (std::uint32_t i = 0; !differ && i < count; ++i)
            differ |= (positions[i] >> 16) ^ words[i];
        if (!differ) return;
        words.resize(count);
        sin.resize(count);
        cos.resize(count);
        cells.resize(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            const AxisEntry& lon = t.longitude[positions[i] >> 16];
            words[i] = positions[i] >> 16;
            sin[i] = lon.sin;
            cos[i] = lon.cos;
            cells[i] = lon.cell | std::uint32_t(lon.fraction) << PixelSample::kCellBits;
        }
    }
};

// Whether all `count` words have the latitude half of the first.
bool oneLatitude(const std::uint32_t* positions, std::uint32_t count) {
    std::uint32_t differ = 0;
    for (std::uint32_t i = 1; i < count; ++i)
        differ |= (positions[i] ^ positions[0]) & 0xFFFF;
    return !differ;
}

// The records of a row at the latitude `lat` from its longitudes, one at a time from `from`.
void rowRecords(const AxisEntry& lat, const RowLongitudes& lon, std::uint32_t from,
                std::uint32_t count, PixelSample* out) {
    for (std::uint32_t i = from; i < count; ++i) {
        PixelSample& p = out[i];
        p.cellAndFx = lat.cell + lon.cells[i];
        p.fy = lat.fraction;
        p.x = unitComponent(lat.cos * lon.cos[i]);
        p.y = unitComponent(lat.cos * lon.sin[i]);
        p.z = unitComponent(lat.sin);
    }
}

#if defined(QV_AVX2_CODE)

// unitComponent of four values, in the lanes' low words.
QV_AVX2 inline __m128i unitComponents(__m256d v) {
    const __m256d half = _mm256_blendv_pd(_mm256_set1_pd(0.5), _mm256_set1_pd(-0.5),
                                          _mm256_cmp_pd(v, _mm256_setzero_pd(), _CMP_LT_OQ));
    return _mm256_cvttpd_epi32(_mm256_add_pd(_mm256_mul_pd(v, _mm256_set1_pd(kUnitScale)), half));
}

// Eight 12-byte records from their three words, one pixel a lane: record i is word i of each.
QV_AVX2 void storeRecords(const __m256i w[3], PixelSample* out) {
    const auto at = [&](int word, int i0, int i1, int i2, int i3, int i4, int i5, int i6, int i7)
                        QV_AVX2_LAMBDA {
                            return _mm256_permutevar8x32_epi32(
                                w[word], _mm256_setr_epi32(i0, i1, i2, i3, i4, i5, i6, i7));
                        };
    // Records 0 to 2 and two words of 3, then the rest of 3 to 5 and one of 6, then 6 and 7.
    const __m256i r0 = _mm256_blend_epi32(
        _mm256_blend_epi32(at(0, 0, 0, 0, 1, 0, 0, 2, 0), at(1, 0, 0, 0, 0, 1, 0, 0, 2), 0x92),
        at(2, 0, 0, 0, 0, 0, 1, 0, 0), 0x24);
    const __m256i r1 = _mm256_blend_epi32(
        _mm256_blend_epi32(at(0, 0, 3, 0, 0, 4, 0, 0, 5), at(1, 0, 0, 3, 0, 0, 4, 0, 0), 0x24),
        at(2, 2, 0, 0, 3, 0, 0, 4, 0), 0x49);
    const __m256i r2 = _mm256_blend_epi32(
        _mm256_blend_epi32(at(0, 0, 0, 6, 0, 0, 7, 0, 0), at(1, 5, 0, 0, 6, 0, 0, 7, 0), 0x49),
        at(2, 0, 5, 0, 0, 6, 0, 0, 7), 0x92);
    auto* words = reinterpret_cast<__m256i*>(out);
    _mm256_storeu_si256(words, r0);
    _mm256_storeu_si256(words + 1, r1);
    _mm256_storeu_si256(words + 2, r2);
}

// rowRecords eight at a time, the same arithmetic lane by lane; returns where it stopped.
QV_AVX2 std::uint32_t rowRecordEights(const AxisEntry& lat, const RowLongitudes& lon,
                                      std::uint32_t count, PixelSample* out) {
    const __m256i cell = _mm256_set1_epi32(int(lat.cell));
    const __m256d cosLat = _mm256_set1_pd(lat.cos);
    const __m256i mask = _mm256_set1_epi32(0xFFFF);
    const __m256i zfy = _mm256_set1_epi32(
        int(std::uint16_t(unitComponent(lat.sin)) | std::uint32_t(lat.fraction) << 16));
    std::uint32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        __m128i x[2], y[2];
        for (int h = 0; h < 2; ++h) {
            x[h] = unitComponents(_mm256_mul_pd(cosLat, _mm256_loadu_pd(&lon.cos[i + 4 * h])));
            y[h] = unitComponents(_mm256_mul_pd(cosLat, _mm256_loadu_pd(&lon.sin[i + 4 * h])));
        }
        const __m256i words[3] = {
            _mm256_add_epi32(cell,
                             _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&lon.cells[i]))),
            _mm256_or_si256(_mm256_and_si256(_mm256_setr_m128i(x[0], x[1]), mask),
                            _mm256_slli_epi32(_mm256_setr_m128i(y[0], y[1]), 16)),
            zfy};
        storeRecords(words, out + i);
    }
    return i;
}

#undef QV_AVX2
#undef QV_AVX2_LAMBDA
#endif

} // namespace

PixelSample pixelSample(std::uint32_t position) {
    PixelSample p;
    fillPixelSample(axisTables(), position, p);
    return p;
}

void pixelSamples(const std::uint32_t* positions, std::uint32_t count, PixelSample* out) {
    const AxisTables& t = axisTables();
    // The tables (3 MB) do not stay in the nearer caches, and the round and oblique maps' words
    // jump through them from pixel to pixel: their entries are fetched some pixels ahead.
    constexpr std::uint32_t kAheadWords = 16;
    std::uint32_t i = 0;
    for (; i + kAheadWords < count; ++i) {
        const std::uint32_t ahead = positions[i + kAheadWords];
        __builtin_prefetch(&t.latitude[ahead & 0xFFFF]);
        __builtin_prefetch(&t.longitude[ahead >> 16]);
        fillPixelSample(t, positions[i], out[i]);
    }
    for (; i < count; ++i)
        fillPixelSample(t, positions[i], out[i]);
}

void rowPixelSamples(const std::uint32_t* positions, std::uint32_t count, PixelSample* out) {
    const AxisTables& t = axisTables();
    thread_local RowLongitudes kept;
    // A short run gains nothing from the kept columns.
    if (count < 64 || !oneLatitude(positions, count)) {
        pixelSamples(positions, count, out);
        return;
    }
    // In the pseudo-cylindrical maps each row has longitudes of its own: they are looked up once,
    // as pixelSamples would, and the records made from them.
    kept.keep(t, positions, count);
    const AxisEntry& lat = t.latitude[positions[0] & 0xFFFF];
    std::uint32_t i = 0;
#if defined(QV_AVX2_CODE)
    if (wideKernelAvailable()) i = rowRecordEights(lat, kept, count, out);
#endif
    rowRecords(lat, kept, i, count, out);
}

const WeightTable& weightsBySine() {
    static const SineWeights weights;
    return weights.table;
}

} // namespace qv::shading
