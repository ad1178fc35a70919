#include "map/ShadingKernel.h"

#include "map/Avx2.h"

#include <cstring>

// The kernel of Shading.cpp eight pixels at a time, in the lanes of AVX2 registers. The program
// is built for any x86-64, so this code alone is compiled for AVX2 and runs only where the
// processor has it. Every step is the one-pixel kernel's arithmetic, in the same order and on
// the same types (floats for the sines, integers for the samples and the mixes), so the colours
// are the same to the bit.
namespace qv::shading {

#if defined(QV_AVX2_CODE)

bool wideKernelAvailable() {
    return avx2Available();
}

namespace {

constexpr int kOne = 1 << kFractionBits;
constexpr int kFull = 65536; // a weight of 1

// The unit vectors of eight pixels, one a lane.
struct Vectors {
    __m256 x, y, z;
};

// Eight records taken apart, one pixel a lane.
struct Lanes {
    __m256i offset;       // of the sample in the day layer
    __m256i across, down; // (1 - fx, fx) and (1 - fy, fy) as pairs of 16-bit factors
    Vectors v;            // the unit vector
};

// Word `word` (0 to 2) of eight 12-byte records from the three registers that hold them: the
// blends gather each record's word, which lies in the registers in the order the masks give, and
// the permutation puts it in its pixel's lane.
QV_AVX2 __m256i recordWord(__m256i r0, __m256i r1, __m256i r2, int word) {
    switch (word) {
    case 0:
        return _mm256_permutevar8x32_epi32(
            _mm256_blend_epi32(_mm256_blend_epi32(r0, r1, 0x92), r2, 0x24),
            _mm256_setr_epi32(0, 3, 6, 1, 4, 7, 2, 5));
    case 1:
        return _mm256_permutevar8x32_epi32(
            _mm256_blend_epi32(_mm256_blend_epi32(r0, r1, 0x24), r2, 0x49),
            _mm256_setr_epi32(1, 4, 7, 2, 5, 0, 3, 6));
    default:
        return _mm256_permutevar8x32_epi32(
            _mm256_blend_epi32(_mm256_blend_epi32(r0, r1, 0x49), r2, 0x92),
            _mm256_setr_epi32(2, 5, 0, 3, 6, 1, 4, 7));
    }
}

// The pairs of factors (1 - f, f) of eight fractions.
QV_AVX2 __m256i factorPairs(__m256i f) {
    return _mm256_or_si256(_mm256_sub_epi32(_mm256_set1_epi32(kOne), f), _mm256_slli_epi32(f, 16));
}

QV_AVX2 Lanes lanesOf(const PixelSample* p) {
    static_assert(sizeof(PixelSample) == 12 && offsetof(PixelSample, x) == 4 &&
                  offsetof(PixelSample, z) == 8 && offsetof(PixelSample, fy) == 10);
    const auto* words = reinterpret_cast<const __m256i*>(p);
    const __m256i r0 = _mm256_loadu_si256(words), r1 = _mm256_loadu_si256(words + 1),
                  r2 = _mm256_loadu_si256(words + 2);
    const __m256i cellAndFx = recordWord(r0, r1, r2, 0), xy = recordWord(r0, r1, r2, 1),
                  zfy = recordWord(r0, r1, r2, 2);
    const __m256i cell =
        _mm256_and_si256(cellAndFx, _mm256_set1_epi32((1 << PixelSample::kCellBits) - 1));
    Lanes l;
    l.offset = _mm256_add_epi32(cell, _mm256_slli_epi32(cell, 1)); // x 3 bytes
    l.across = factorPairs(_mm256_srli_epi32(cellAndFx, PixelSample::kCellBits));
    l.down = factorPairs(_mm256_srli_epi32(zfy, 16));
    l.v.x = _mm256_cvtepi32_ps(_mm256_srai_epi32(_mm256_slli_epi32(xy, 16), 16));
    l.v.y = _mm256_cvtepi32_ps(_mm256_srai_epi32(xy, 16));
    l.v.z = _mm256_cvtepi32_ps(_mm256_srai_epi32(_mm256_slli_epi32(zfy, 16), 16));
    return l;
}

// Eight components of gathered unit vectors.
QV_AVX2 __m256 componentsAt(const std::int16_t* c) {
    return _mm256_cvtepi32_ps(
        _mm256_cvtepi16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c))));
}

QV_AVX2 __m256 sineOfAltitude(const BodyVector& b, const Vectors& v) {
    return _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(_mm256_set1_ps(b.x), v.x),
                                       _mm256_mul_ps(_mm256_set1_ps(b.y), v.y)),
                         _mm256_mul_ps(_mm256_set1_ps(b.z), v.z));
}

// The entries of the weight table for eight sines, held at the ends of the table.
QV_AVX2 __m256i weightIndex(const Kernel& k, __m256 sine) {
    const __m256 steps = _mm256_add_ps(_mm256_mul_ps(_mm256_sub_ps(sine, _mm256_set1_ps(k.lowSine)),
                                                     _mm256_set1_ps(k.stepsPerUnit)),
                                       _mm256_set1_ps(0.5f));
    return _mm256_min_epi32(_mm256_max_epi32(_mm256_cvttps_epi32(steps), _mm256_setzero_si256()),
                            _mm256_set1_epi32(kWeightSteps - 1));
}

// The samples, mixes and weights of the pixels below are kept two pixels a register, one a
// 128-bit half, as 32-bit red, green, blue and 0: pixel 2j in the low half of register j.
struct Pairs {
    __m256i v[4];
};

// Eight values, one a lane, each spread over its pixel's half of the registers.
QV_AVX2 Pairs spread(__m256i v) {
    Pairs p;
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j)
        p.v[j] =
            _mm256_permutevar8x32_epi32(v, _mm256_setr_epi32(2 * j, 2 * j, 2 * j, 2 * j, 2 * j + 1,
                                                             2 * j + 1, 2 * j + 1, 2 * j + 1));
    return p;
}

// The top two corners of a sample (eight bytes from its top-left triple) and the bottom two.
QV_AVX2 __m128i cornerRows(const std::uint8_t* a) {
    long long top, bottom;
    std::memcpy(&top, a, 8);
    std::memcpy(&bottom, a + cache::kRowBytes, 8);
    return _mm_set_epi64x(bottom, top);
}

// The bilinear samples, rounded, of one layer: the one-pixel kernel's steps, two pixels at once.
// The eight bytes read from the top-right triple are the triple and two after it, which the file
// always has (after the last layer come the marker and the trailer).
QV_AVX2 [[gnu::always_inline]] inline Pairs sampleLayer(const std::uint8_t* layer,
                                                        const std::uint32_t* offsets,
                                                        const Pairs& across, const Pairs& down) {
    constexpr int dropped = 3, shift = 2 * kFractionBits - dropped;
    // Each channel of the two corners of a row as a pair of 16-bit words, zero-extended.
    const __m256i top = _mm256_setr_epi8(0, -1, 3, -1, 1, -1, 4, -1, 2, -1, 5, -1, -1, -1, -1, -1,
                                         0, -1, 3, -1, 1, -1, 4, -1, 2, -1, 5, -1, -1, -1, -1, -1);
    const __m256i bottom =
        _mm256_setr_epi8(8, -1, 11, -1, 9, -1, 12, -1, 10, -1, 13, -1, -1, -1, -1, -1, 8, -1, 11,
                         -1, 9, -1, 12, -1, 10, -1, 13, -1, -1, -1, -1, -1);
    Pairs out;
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) {
        const __m256i rows = _mm256_setr_m128i(cornerRows(layer + offsets[2 * j]),
                                               cornerRows(layer + offsets[2 * j + 1]));
        // Across each row of corners, then down, as the one-pixel kernel does.
        const __m256i t = _mm256_srli_epi32(
            _mm256_madd_epi16(_mm256_shuffle_epi8(rows, top), across.v[j]), dropped);
        const __m256i b = _mm256_srli_epi32(
            _mm256_madd_epi16(_mm256_shuffle_epi8(rows, bottom), across.v[j]), dropped);
        const __m256i v =
            _mm256_madd_epi16(_mm256_or_si256(t, _mm256_slli_epi32(b, 16)), down.v[j]);
        out.v[j] =
            _mm256_srli_epi32(_mm256_add_epi32(v, _mm256_set1_epi32(1 << (shift - 1))), shift);
    }
    return out;
}

// Per channel trunc(a x (1 - w) + b x w), w x 65536, as a + floor((b - a) x w / 65536): the
// same, since a x 65536 is a whole multiple of 65536.
QV_AVX2 Pairs mix(const Pairs& a, const Pairs& b, const Pairs& w) {
    Pairs out;
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j)
        out.v[j] = _mm256_add_epi32(
            a.v[j],
            _mm256_srai_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(b.v[j], a.v[j]), w.v[j]), 16));
    return out;
}

// The colour words of the eight pixels, in order.
QV_AVX2 __m256i coloursOf(const Pairs& c) {
    // Per half: the words of pixels 0, 2 | 1, 3 and 4, 6 | 5, 7, then their bytes, 0, 2, 4, 6 |
    // 1, 3, 5, 7, put in order.
    const __m256i low = _mm256_packs_epi32(c.v[0], c.v[1]);
    const __m256i high = _mm256_packs_epi32(c.v[2], c.v[3]);
    return _mm256_permutevar8x32_epi32(_mm256_packus_epi16(low, high),
                                       _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
}

// Eight colour words taken apart as pairs: each word's bytes are its channels.
QV_AVX2 Pairs pairsOf(const std::uint32_t* colours) {
    Pairs p;
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j)
        p.v[j] = _mm256_cvtepu8_epi32(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(colours + 2 * j)));
    return p;
}

// The pixel words of eight colour words, in order.
QV_AVX2 void storeColours(__m256i colours, std::uint8_t* out) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                        _mm256_or_si256(_mm256_slli_epi32(colours, 8), _mm256_set1_epi32(0xFF)));
}

// The samples of eight pixels from the cache file, at their records.
struct FromCache {
    const std::uint8_t* cache;
    Lanes l;
    alignas(32) std::uint32_t offsets[8];
    Pairs across, down;
    QV_AVX2 FromCache(const std::uint8_t* c, const PixelSample* p)
        : cache(c), l(lanesOf(p)), across(spread(l.across)), down(spread(l.down)) {
        _mm256_store_si256(reinterpret_cast<__m256i*>(offsets), l.offset);
    }
    QV_AVX2 const Vectors& vectors() const { return l.v; }
    QV_AVX2 Pairs layer(int i) const {
        return sampleLayer(cache + std::size_t(i) * cache::kLayerBytes, offsets, across, down);
    }
    QV_AVX2 __m256i colours(int i) const { return coloursOf(layer(i)); }
};

// The samples of eight pixels gathered for a kept view, read in order.
struct FromPlanes {
    const GatheredPlanes& g;
    std::size_t first;
    QV_AVX2 Vectors vectors() const {
        return {componentsAt(g.x + first), componentsAt(g.y + first), componentsAt(g.z + first)};
    }
    QV_AVX2 Pairs layer(int i) const { return pairsOf(g.layers[i] + first); }
    QV_AVX2 __m256i colours(int i) const {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(g.layers[i] + first));
    }
};

// The lanes, as bits of a mask of bytes, where `a` equals `b`.
QV_AVX2 std::uint32_t equalLanes(__m256i a, __m256i b) {
    return std::uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, b)));
}

// The entries of eight weights in a column of the weight table (`column`, every other word): one
// look-up when all eight are the same entry, as in most groups away from the terminator and the
// moon's horizon, where the indices are held at an end of the table.
QV_AVX2 __m256i weightsAt(const int* column, __m256i index) {
    const __m256i first = _mm256_permutevar8x32_epi32(index, _mm256_setzero_si256());
    if (equalLanes(index, first) == 0xFFFFFFFF)
        return _mm256_set1_epi32(column[2 * _mm256_cvtsi256_si32(index)]);
    return _mm256_i32gather_epi32(column, index, sizeof(Weights));
}

// Eight pixels of shadeEights or shadeGatheredEights, their samples from `source`.
template <class Source>
QV_AVX2 [[gnu::always_inline]] inline void shadeEight(const Kernel& k, const Source& source,
                                                      std::uint8_t* out, unsigned& reads) {
    reads = kReadsSolar;
    if (k.allDay) return storeColours(source.colours(0), out);
    const Vectors v = source.vectors();
    const __m256 sunSine = sineOfAltitude(k.sun, v);
    const __m256 inDay = _mm256_cmp_ps(sunSine, _mm256_set1_ps(k.highSine), _CMP_GE_OQ);
    if (_mm256_movemask_ps(inDay) == 0xFF) return storeColours(source.colours(0), out);
    // A pixel in full day takes the weight 1 of the day layer, which leaves its day sample
    // exactly, whatever its night.
    const auto* table = reinterpret_cast<const int*>(k.weights);
    const __m256i full = _mm256_set1_epi32(kFull), none = _mm256_setzero_si256();
    const __m256i d = _mm256_blendv_epi8(weightsAt(table, weightIndex(k, sunSine)), full,
                                         _mm256_castps_si256(inDay));
    const __m256i m = k.moonFromAltitude
                          ? weightsAt(table + 1, weightIndex(k, sineOfAltitude(k.moon, v)))
                          : _mm256_set1_epi32(int(k.fixedMoonWeight));
    static_assert(offsetof(Weights, day) == 0 && offsetof(Weights, moon) == 4);
    constexpr std::uint32_t all = 0xFFFFFFFF;
    const std::uint32_t night = ~equalLanes(d, full); // the lanes whose night shows
    if (!night) return storeColours(source.colours(0), out);
    const bool lunar = night & ~equalLanes(m, none), dark = night & ~equalLanes(m, full);
    const bool daylight = equalLanes(d, none) != all;
    reads = (daylight ? kReadsSolar : 0) | (lunar ? kReadsLunar : 0) | (dark ? kReadsNight : 0);
    // A layer that no pixel needs is not read: the weights of its lanes leave it out exactly.
    // Eight pixels of one layer alone need no mix.
    if (!daylight && !(lunar && dark)) return storeColours(source.colours(lunar ? 1 : 2), out);
    const Pairs shadow = !lunar  ? source.layer(2)
                         : !dark ? source.layer(1)
                                 : mix(source.layer(2), source.layer(1), spread(m));
    storeColours(coloursOf(daylight ? mix(shadow, source.layer(0), spread(d)) : shadow), out);
}

} // namespace

QV_AVX2 void shadeEights(const Kernel& k, const PixelSample* p, std::uint32_t groups,
                         std::uint32_t run, std::uint8_t* out, unsigned& reads) {
    for (std::uint32_t x = 0; x < 8 * groups; x += 8) {
        for (std::uint32_t i = x + kAhead; i < x + kAhead + 8 && i < run; ++i)
            prefetchSample(k, p[i], reads);
        shadeEight(k, FromCache(k.cache, p + x), out + 4 * x, reads);
    }
}

QV_AVX2 void shadeGatheredEights(const Kernel& kernel, const GatheredPlanes& planes,
                                 std::size_t first, std::uint32_t groups, std::uint8_t* out) {
    // Copies that no store into the bitmap can alias, so that they stay in registers.
    const Kernel k = kernel;
    const GatheredPlanes g = planes;
    unsigned reads;
    for (std::uint32_t x = 0; x < 8 * groups; x += 8)
        shadeEight(k, FromPlanes{g, first + x}, out + 4 * x, reads);
}

QV_AVX2 void gatherEights(const std::uint8_t* cache, const PixelSample* p, std::uint32_t groups,
                          std::uint32_t count, std::uint32_t* const layers[3]) {
    Kernel ahead;
    ahead.cache = cache;
    for (std::uint32_t x = 0; x < 8 * groups; x += 8) {
        for (std::uint32_t i = x + kAhead; i < x + kAhead + 8 && i < count; ++i)
            prefetchSample(ahead, p[i], kReadsSolar | kReadsLunar | kReadsNight);
        const FromCache source(cache, p + x);
        for (int layer = 0; layer < 3; ++layer)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(layers[layer] + x),
                                coloursOf(source.layer(layer)));
    }
}

#undef QV_AVX2

#else

bool wideKernelAvailable() {
    return false;
}

void shadeEights(const Kernel&, const PixelSample*, std::uint32_t, std::uint32_t, std::uint8_t*,
                 unsigned&) {}

void shadeGatheredEights(const Kernel&, const GatheredPlanes&, std::size_t, std::uint32_t,
                         std::uint8_t*) {}

void gatherEights(const std::uint8_t*, const PixelSample*, std::uint32_t, std::uint32_t,
                  std::uint32_t* const[3]) {}

#endif

} // namespace qv::shading
