#include "map/Shading.h"

#include "astronomy/Polynomial.h"
#include "map/CacheLayout.h"
#include "map/MapCodes.h"
#include "map/ShadingKernel.h"
#include "map/projections/ProjectionTable.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qv {

using namespace mapmath;
using namespace shading;

double dayWeight(double as) {
    if (as > 6) return 1;
    if (as > 0) return 1 - integerPower(3, 6 - as) / 864;
    if (as > -12) return 0.75 * integerPower(2, as + 12) / 144;
    return 0; // also NaN
}

double moonWeight(double am) {
    if (am >= 6) return 1;
    if (am >= 0) return integerPower(2, am) / 36;
    return 0; // also NaN
}

namespace {

BodyVector bodyVector(GeoPoint p) {
    const double phi = p.latitude * kDegToRad, lambda = p.longitude * kDegToRad;
    const double k = 1 / shading::kUnitScale;
    return {float(std::cos(phi) * std::cos(lambda) * k),
            float(std::cos(phi) * std::sin(lambda) * k), float(std::sin(phi) * k)};
}

} // namespace

ShadingFrame makeShadingFrame(GeoPoint sun, GeoPoint moon, ShadingKind shadingKind,
                              int brightnessPercent, ProjectionKind projectionKind,
                              const ProjectionFrame& geometry, const std::uint8_t* cache,
                              const shading::PixelSample* samples) {
    ShadingFrame s;
    s.cache = samples ? cache : nullptr;
    s.samples = samples;
    s.allDay = shadingKind == ShadingKind::NoNight;
    s.moonFromAltitude = shadingKind == ShadingKind::MoonAltitude;
    s.fixedMoonWeight =
        shadingKind == ShadingKind::Moonlit || shadingKind == ShadingKind::MoonlitAlso ? 65536 : 0;
    s.sun = bodyVector(sun);
    s.moon = bodyVector(moon);
    s.weights = shading::weightsBySine();
    s.wide = shading::wideKernelAvailable();
    s.dimmed = brightnessPercent != 100;
    if (s.dimmed) {
        const double b = std::max(brightnessPercent, 0) / 100.0;
        for (int c = 0; c < 256; ++c)
            s.brightness[c] = std::uint8_t(std::min(c * b, 255.0));
    }
    const ProjectionInfo* projection = findProjection(projectionKind);
    s.rim = projection && projection->disc;
    s.rimRadius = geometry.z * geometry.h;
    s.rimCx = geometry.cx;
    s.rimCy = geometry.h;
    return s;
}

ShadingFrame makeShadingFrame(GeoPoint sun, GeoPoint moon, ShadingKind shadingKind,
                              int brightnessPercent, ProjectionKind projectionKind,
                              const ProjectionFrame& geometry, const std::uint8_t* cache,
                              const std::uint32_t* positions) {
    ShadingFrame s =
        makeShadingFrame(sun, moon, shadingKind, brightnessPercent, projectionKind, geometry, cache,
                         static_cast<const shading::PixelSample*>(nullptr));
    s.cache = positions ? cache : nullptr;
    s.positions = positions;
    return s;
}

ShadingFrame makeShadingFrame(GeoPoint sun, GeoPoint moon, ShadingKind shadingKind,
                              int brightnessPercent, ProjectionKind projectionKind,
                              const ProjectionFrame& geometry, const std::uint8_t* cache,
                              const shading::GatheredPlanes& gathered) {
    ShadingFrame s =
        makeShadingFrame(sun, moon, shadingKind, brightnessPercent, projectionKind, geometry, cache,
                         static_cast<const shading::PixelSample*>(nullptr));
    s.cache = gathered.empty() ? nullptr : cache;
    s.gathered = gathered;
    return s;
}

namespace {

static_assert(std::endian::native == std::endian::little, "pixels are stored as words");

// Colours inside the kernel are in the cache's byte order: red | green << 8 | blue << 16.
std::uint32_t channel(std::uint32_t colour, int k) {
    return (colour >> (8 * k)) & 0xFF;
}

// The bilinear sample, rounded, of the layer whose top-left triple is at `a`.
#if defined(__SSE2__)
// Each corner is read as four bytes, the triple and the byte after it, which the file always
// has: after the last pixel of a layer come the next layer, and after the last one the marker.
__m128i cornerWord(const std::uint8_t* p) {
    std::int32_t v;
    std::memcpy(&v, p, 4);
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(v), _mm_setzero_si128());
}

// The corner weights as pairs of 16-bit factors: (1 - fx, fx) across, (1 - fy, fy) down.
struct Corners {
    __m128i across, down;
};

Corners cornersFor(std::uint32_t fx, std::uint32_t fy) {
    constexpr std::uint32_t one = 1u << shading::kFractionBits;
    return {_mm_set1_epi32(int((one - fx) | fx << 16)), _mm_set1_epi32(int((one - fy) | fy << 16))};
}

inline std::uint32_t sampleLayer(const std::uint8_t* a, const Corners& w) {
    // Across each row of corners, then down: the row sums lose three of their ten fraction bits
    // so that they fit the second multiply; the rest is rounded once at the end.
    constexpr int dropped = 3, shift = 2 * shading::kFractionBits - dropped;
    const std::uint8_t* c = a + cache::kRowBytes;
    const __m128i top = _mm_srli_epi32(
        _mm_madd_epi16(_mm_unpacklo_epi16(cornerWord(a), cornerWord(a + cache::kTripleBytes)),
                       w.across),
        dropped);
    const __m128i bottom = _mm_srli_epi32(
        _mm_madd_epi16(_mm_unpacklo_epi16(cornerWord(c), cornerWord(c + cache::kTripleBytes)),
                       w.across),
        dropped);
    const __m128i rows = _mm_packs_epi32(top, bottom);
    const __m128i pairs = _mm_unpacklo_epi16(rows, _mm_srli_si128(rows, 8));
    __m128i v = _mm_madd_epi16(pairs, w.down);
    v = _mm_srli_epi32(_mm_add_epi32(v, _mm_set1_epi32(1 << (shift - 1))), shift);
    v = _mm_packs_epi32(v, v);
    return std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(v, v))) & 0xFFFFFF;
}
#else
struct Corners {
    std::uint32_t w00, w10, w01, w11; // sum 1 << 2 x kFractionBits
};

Corners cornersFor(std::uint32_t fx, std::uint32_t fy) {
    constexpr std::uint32_t one = 1u << shading::kFractionBits;
    return {(one - fx) * (one - fy), fx * (one - fy), (one - fx) * fy, fx * fy};
}

inline std::uint32_t sampleLayer(const std::uint8_t* a, const Corners& w) {
    constexpr int shift = 2 * shading::kFractionBits;
    constexpr std::uint32_t half = 1u << (shift - 1);
    const std::uint8_t* b = a + cache::kTripleBytes;
    const std::uint8_t* c = a + cache::kRowBytes;
    const std::uint8_t* d = c + cache::kTripleBytes;
    std::uint32_t out = 0;
    for (int k = 0; k < 3; ++k)
        out |= ((a[k] * w.w00 + b[k] * w.w10 + c[k] * w.w01 + d[k] * w.w11 + half) >> shift)
               << (8 * k);
    return out;
}
#endif

// Per channel trunc(a x (1 - w) + b x w), w x 65536.
std::uint32_t mixWords(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    std::uint32_t out = 0;
    for (int k = 0; k < 3; ++k)
        out |= ((channel(a, k) * (65536 - w) + channel(b, k) * w) >> 16) << (8 * k);
    return out;
}

// The weights of an altitude's sine, held at the ends of the table.
const shading::Weights& weightsAt(const Kernel& k, float sine) {
    const int i = int((sine - k.lowSine) * k.stepsPerUnit + 0.5f);
    return k.weights[std::clamp(i, 0, shading::kWeightSteps - 1)];
}

// A pixel's unit vector in floats, converted once for the sun and the moon.
struct UnitVector {
    float x, y, z;
    explicit UnitVector(const shading::PixelSample& p) : x(p.x), y(p.y), z(p.z) {}
    UnitVector(std::int16_t vx, std::int16_t vy, std::int16_t vz) : x(vx), y(vy), z(vz) {}
};

float sineOfAltitude(const BodyVector& b, const UnitVector& v) {
    return b.x * v.x + b.y * v.y + b.z * v.z;
}

// The shaded colour of a pixel whose sample of layer 0 (day), 1 (moonlit) or 2 (dark night)
// `layer` gives; `reads` gets the layers it took.
template <class Layer>
std::uint32_t shadedColour(const Kernel& k, const UnitVector& v, const Layer& layer,
                           unsigned& reads) {
    reads = kReadsSolar;
    if (k.allDay) return layer(0);
    const float sunSine = sineOfAltitude(k.sun, v);
    if (sunSine >= k.highSine) return layer(0);
    const std::uint32_t d = weightsAt(k, sunSine).day;
    const std::uint32_t m =
        k.moonFromAltitude ? weightsAt(k, sineOfAltitude(k.moon, v)).moon : k.fixedMoonWeight;
    reads = (d ? kReadsSolar : 0) | (m ? kReadsLunar : 0) | (m != 65536 ? kReadsNight : 0);
    const std::uint32_t dark = m == 65536 ? layer(1)
                               : m == 0   ? layer(2)
                                          : mixWords(layer(2), layer(1), m);
    return d == 0 ? dark : mixWords(dark, layer(0), d);
}

// The shaded colour of a pixel from the cache file, at its record.
std::uint32_t sampledColour(const Kernel& k, const shading::PixelSample& p, unsigned& reads) {
    const std::uint8_t* a = k.cache + p.offset();
    const Corners w = cornersFor(p.fx(), p.fy);
    return shadedColour(
        k, UnitVector(p),
        [&](int layer) { return sampleLayer(a + std::size_t(layer) * cache::kLayerBytes, w); },
        reads);
}

// The shaded colour of pixel `i` of a view from its gathered samples.
std::uint32_t gatheredColour(const Kernel& k, const GatheredPlanes& g, std::size_t i) {
    unsigned reads;
    return shadedColour(
        k, UnitVector(g.x[i], g.y[i], g.z[i]), [&](int layer) { return g.layers[layer][i]; },
        reads);
}

// The outer three pixels of a round map fade linearly into the background.
std::uint32_t fadedAtRim(const ShadingFrame& s, std::uint32_t colour, std::uint32_t background,
                         std::uint32_t x, std::uint32_t row) {
    const double dx = x - s.rimCx, dy = row - s.rimCy;
    const double inner = s.rimRadius - 3;
    const double squared = dx * dx + dy * dy;
    if (inner > 0 && squared <= inner * inner) return colour; // most pixels: no root needed
    const double dist = std::sqrt(squared);
    if (!(dist > inner)) return colour;
    const double w = std::min(dist - inner, 3.0) / 3;
    std::uint32_t out = 0;
    for (int k = 0; k < 3; ++k)
        out |= std::uint32_t(channel(colour, k) * (1 - w) + channel(background, k) * w) << (8 * k);
    return out;
}

} // namespace

void shading::gatherLayers(const std::uint8_t* cache, const PixelSample* p, std::uint32_t count,
                           std::uint32_t* const layers[3]) {
    std::uint32_t i = 0;
    if (wideKernelAvailable()) {
        gatherEights(cache, p, count / 8, count, layers);
        i = count / 8 * 8;
    }
    for (; i < count; ++i) {
        const std::uint8_t* a = cache + p[i].offset();
        const Corners w = cornersFor(p[i].fx(), p[i].fy);
        for (int layer = 0; layer < 3; ++layer)
            layers[layer][i] = sampleLayer(a + std::size_t(layer) * cache::kLayerBytes, w);
    }
}

void shadeRow(const ShadingFrame& s, const std::vector<OnMapRun>& runs, std::uint32_t row,
              MapBuffers& buffers, const std::uint8_t* background) {
    std::uint8_t* line = buffers.earthPixel(0, row);
    const std::size_t first = std::size_t(row) * buffers.width;
    const shading::PixelSample* samples = s.samples ? s.samples + first : nullptr;
    const bool gathered = !s.gathered.empty();
    if (!samples && !gathered && s.positions && s.cache) {
        // The row's records, by column, made from its words for the pixels on the map.
        thread_local std::vector<shading::PixelSample> rowRecords;
        rowRecords.resize(buffers.width);
        for (const OnMapRun& run : runs)
            shading::rowPixelSamples(s.positions + first + run.x0, run.x1 - run.x0,
                                     rowRecords.data() + run.x0);
        samples = rowRecords.data();
    }
    const std::uint8_t* behind = background ? background : line;
    // Off-map pixels: the background, opaque. A pixel's word has its alpha in the low byte.
    const auto sky = [&](std::uint32_t from, std::uint32_t to) {
        std::uint32_t x = from;
#if defined(__SSE2__)
        for (const __m128i alpha = _mm_set1_epi32(0xFF); x + 4 <= to; x += 4)
            _mm_storeu_si128(
                reinterpret_cast<__m128i*>(line + 4 * x),
                _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(behind + 4 * x)),
                             alpha));
#endif
        for (; x < to; ++x) {
            std::uint32_t pixel;
            std::memcpy(&pixel, behind + 4 * x, 4);
            pixel |= 0xFF;
            std::memcpy(line + 4 * x, &pixel, 4);
        }
    };
    if (!s.cache) {
        sky(0, buffers.width);
        return;
    }
    const Kernel kernel = kernelOf(s);
    // Columns that lie well inside the rim's fading ring need no distance; a margin of a pixel
    // leaves the exact test to the pixels near the ring.
    std::int64_t solidFrom = 0, solidTo = -1;
    if (s.rim) {
        const double inner = s.rimRadius - 3, dy = row - s.rimCy;
        if (inner > 0 && dy * dy < inner * inner) {
            const double half = std::sqrt(inner * inner - dy * dy);
            solidFrom = std::int64_t(std::ceil(s.rimCx - half)) + 1;
            solidTo = std::int64_t(std::floor(s.rimCx + half)) - 1;
        }
    }
    const auto dimmed = [&](std::uint32_t colour) {
        return std::uint32_t(s.brightness[channel(colour, 0)]) |
               std::uint32_t(s.brightness[channel(colour, 1)]) << 8 |
               std::uint32_t(s.brightness[channel(colour, 2)]) << 16;
    };
    const auto store = [&](std::uint32_t x, std::uint32_t colour) {
        const std::uint32_t pixel = colour << 8 | 0xFF;
        std::memcpy(line + 4 * x, &pixel, 4);
    };
    std::uint32_t x = 0;
    unsigned reads = kReadsSolar | kReadsLunar | kReadsNight; // of the last pixels shaded
    for (const OnMapRun& run : runs) {
        sky(x, run.x0);
        for (x = run.x0; x < run.x1;) {
            // The samples of the pixels ahead are fetched while these are shaded: in the round
            // and oblique maps neighbouring pixels lie far apart in the file.
            if (s.wide) {
                // The whole groups of eight from x that lie inside the rim's fading ring.
                std::int64_t end = run.x1;
                if (s.rim) end = std::int64_t(x) >= solidFrom ? std::min(end, solidTo + 1) : x;
                const std::uint32_t groups = end > x ? std::uint32_t(end - x) / 8 : 0;
                if (groups) {
                    if (gathered)
                        shadeGatheredEights(kernel, s.gathered, first + x, groups, line + 4 * x);
                    else
                        shadeEights(kernel, samples + x, groups, run.x1 - x, line + 4 * x, reads);
                    for (std::uint32_t i = x; s.dimmed && i < x + 8 * groups; ++i) {
                        std::uint32_t pixel;
                        std::memcpy(&pixel, line + 4 * i, 4);
                        store(i, dimmed(pixel >> 8));
                    }
                    x += 8 * groups;
                    continue;
                }
            }
            std::uint32_t colour;
            if (gathered) {
                colour = gatheredColour(kernel, s.gathered, first + x);
            } else {
                if (x + kAhead < run.x1) prefetchSample(kernel, samples[x + kAhead], reads);
                colour = sampledColour(kernel, samples[x], reads);
            }
            if (s.rim && (std::int64_t(x) < solidFrom || std::int64_t(x) > solidTo)) {
                std::uint32_t pixel;
                std::memcpy(&pixel, behind + 4 * x, 4);
                colour = fadedAtRim(s, colour, pixel >> 8, x, row);
            }
            store(x, s.dimmed ? dimmed(colour) : colour);
            ++x;
        }
    }
    sky(x, buffers.width);
}

} // namespace qv
