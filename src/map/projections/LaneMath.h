#pragma once

#include "map/MapBuffers.h"
#include "map/MapMath.h"
#include "map/projections/ColumnTables.h"

#include "map/Avx2.h"

#include <cstdint>

// Four pixels' trigonometry at a time, in the lanes of an AVX2 register, for the projections whose
// inverse needs sine, cosine, arc sine or atan2 per pixel. The functions have no branches: each
// lane takes the same steps, the cases chosen by masks. Their error against the library's
// functions is a few units in the last place (the test of them holds it under 1e-15 radian), some
// 10^11 times less than what a position word can tell apart (5e-5 radian), so the words of the
// pixels are those of the library's functions but where a point lies within that error of a
// word's rounding edge.
namespace qv::lanes {

#if defined(QV_AVX2_CODE)

using Lanes = double __attribute__((vector_size(32)));
using Mask = long long __attribute__((vector_size(32)));

// Whether this processor runs the functions below.
inline bool available() {
    return avx2Available();
}

QV_AVX2_INLINE Lanes splat(double v) {
    return Lanes{v, v, v, v};
}
QV_AVX2_INLINE Lanes select(Mask m, Lanes a, Lanes b) {
    return m ? a : b;
}
QV_AVX2_INLINE Lanes sqrt(Lanes v) {
    return _mm256_sqrt_pd(v);
}
QV_AVX2_INLINE Lanes abs(Lanes v) {
    return _mm256_andnot_pd(splat(-0.0), v);
}
QV_AVX2_INLINE Lanes min(Lanes a, Lanes b) {
    return _mm256_min_pd(a, b);
}
QV_AVX2_INLINE Lanes max(Lanes a, Lanes b) {
    return _mm256_max_pd(a, b);
}
// a with the sign bit of s.
QV_AVX2_INLINE Lanes copySign(Lanes a, Lanes s) {
    const Lanes sign = splat(-0.0);
    return _mm256_or_pd(_mm256_andnot_pd(sign, a), _mm256_and_pd(sign, s));
}
// The lanes of a mask as four bits, lane 0 the lowest.
QV_AVX2_INLINE unsigned bits(Mask m) {
    return unsigned(_mm256_movemask_pd(_mm256_castsi256_pd(__m256i(m))));
}
QV_AVX2_INLINE Lanes load(const double* p) {
    return _mm256_loadu_pd(p);
}
QV_AVX2_INLINE void store(double* p, Lanes v) {
    _mm256_storeu_pd(p, v);
}

// Sine and cosine of c (|c| up to a few turns). c less the nearest whole number k of quarter
// turns, the quarter turn in two parts (its first 33 bits, so that k times it is exact), is
// within pi/4 of 0, where the polynomials of degree 13 and 14 are within an ulp; k picks the
// quadrant.
QV_AVX2_INLINE void sinCos(Lanes c, Lanes& sine, Lanes& cosine) {
    constexpr double kQuarterHigh = 1.57079632673412561417e+00;
    constexpr double kQuarterLow = 6.07710050650619224932e-11;
    const Lanes k = _mm256_round_pd(c * splat(0.63661977236758134308),
                                    _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    const Lanes r = (c - k * splat(kQuarterHigh)) - k * splat(kQuarterLow);
    const Lanes z = r * r;
    Lanes s = splat(1.58962301576546568060e-10);
    s = s * z + splat(-2.50507477628578072866e-8);
    s = s * z + splat(2.75573136213857245213e-6);
    s = s * z + splat(-1.98412698295895385996e-4);
    s = s * z + splat(8.33333333332211858878e-3);
    s = s * z + splat(-1.66666666666666307295e-1);
    s = r + r * z * s;
    Lanes co = splat(-1.13585365213876817300e-11);
    co = co * z + splat(2.08757008419747316778e-9);
    co = co * z + splat(-2.75573141792967388112e-7);
    co = co * z + splat(2.48015872888517045348e-5);
    co = co * z + splat(-1.38888888888730564116e-3);
    co = co * z + splat(4.16666666666665929218e-2);
    co = splat(1.0) - splat(0.5) * z + z * z * co;
    // Quadrant q = k mod 4: 1 and 3 swap the two, 1 and 2 negate the cosine, 2 and 3 the sine.
    const __m256i q =
        _mm256_and_si256(_mm256_cvtepi32_epi64(_mm256_cvtpd_epi32(k)), _mm256_set1_epi64x(3));
    const Mask swap =
        Mask(_mm256_cmpeq_epi64(_mm256_and_si256(q, _mm256_set1_epi64x(1)), _mm256_set1_epi64x(1)));
    const Mask negSine = Mask(_mm256_cmpgt_epi64(q, _mm256_set1_epi64x(1)));
    const Mask negCosine = Mask(_mm256_cmpeq_epi64(q, _mm256_set1_epi64x(1))) |
                           Mask(_mm256_cmpeq_epi64(q, _mm256_set1_epi64x(2)));
    const Lanes sw = select(swap, co, s), cw = select(swap, s, co);
    sine = select(negSine, -sw, sw);
    cosine = select(negCosine, -cw, cw);
}

// atan2(y, x) as the library defines it for finite arguments, with atan2(+-0, 0) = +-0 and
// atan2(+-0, -0) = +-pi. The smaller of |y| and |x| over the larger is within tan(pi/8) of 0 or
// of 1; near 1 it is turned into (a - b) / (a + b) about pi/4. Hart and Cheney's rational
// approximation 5077 is good to 19 digits over +-tan(pi/8).
QV_AVX2_INLINE Lanes atan2(Lanes y, Lanes x) {
    constexpr double kTanEighth = 0.414213562373095048802;
    const Lanes ay = abs(y), ax = abs(x);
    const Lanes a = min(ay, ax), b = max(ay, ax);
    const Mask far = a > splat(kTanEighth) * b;
    const Lanes num = select(far, a - b, a), den = select(far, a + b, b);
    const Lanes u = select(b > splat(0.0), num / den, splat(0.0));
    const Lanes z = u * u;
    Lanes p = splat(16.1536412982230228262);
    p = p * z + splat(268.42548195503973794141);
    p = p * z + splat(1153.0293515404850115428136);
    p = p * z + splat(1780.40631643319697105464587);
    p = p * z + splat(896.78597403663861959987488);
    Lanes q = z + splat(58.95697050844462222791);
    q = q * z + splat(536.265374031215315104235);
    q = q * z + splat(1666.7838148816337184521798);
    q = q * z + splat(2079.33497444540981287275926);
    q = q * z + splat(896.78597403663861962481162);
    Lanes r = u * p / q;
    r = select(far, r + splat(mapmath::kPi / 4), r);
    r = select(ay > ax, splat(mapmath::kHalfPi) - r, r);
    // x < 0, or x = -0: the angle from the negative axis.
    const Mask negative = Mask(_mm256_castpd_si256(x)) < Mask{0, 0, 0, 0};
    r = select(negative, splat(mapmath::kPi) - r, r);
    return copySign(r, y);
}

// Arc sine of v held to +-1, as atan2(v, sqrt((1 - v)(1 + v))), whose root keeps its digits near
// +-1.
QV_AVX2_INLINE Lanes asin(Lanes v) {
    const Lanes c = min(max(v, splat(-1.0)), splat(1.0));
    return atan2(c, sqrt((splat(1.0) - c) * (splat(1.0) + c)));
}

// Calls four(x, offsets x to x + 3) for each whole four of the first `count` columns; returns the
// first column left.
template <class Four>
QV_AVX2_INLINE std::uint32_t forFours(const double* offsets, std::uint32_t count, Four four) {
    std::uint32_t x = 0;
    for (; x + 4 <= count; x += 4)
        four(x, load(offsets + x));
    return x;
}

// The points of pixels x to x + 3 of row y, in degrees, into `out` for the lanes of `on` (bit i
// for pixel x + i); in a mirrored map also those of the columns opposite, at `mirroredLongitude`.
QV_AVX2_INLINE void setPoints(MapBuffers& out, std::uint32_t x, std::uint32_t y, unsigned on,
                              Lanes latitude, Lanes longitude, bool mirrored,
                              Lanes mirroredLongitude) {
    alignas(32) double lat[4], lon[4], opposite[4];
    store(lat, latitude);
    store(lon, longitude);
    store(opposite, mirroredLongitude);
    for (unsigned i = 0; i < 4; ++i)
        if (on & (1u << i)) setMirroredPoint(out, x + i, y, lat[i], lon[i], mirrored, opposite[i]);
}

#else

inline bool available() {
    return false;
}

#endif

// Rows y0 to y1 - 1: each by `fours(y)` where the processor has the lanes (it returns the first
// column it left), the rest by `pixels(y, from)`.
template <class Fours, class Pixels>
void projectRows(std::uint32_t y0, std::uint32_t y1, Fours fours, Pixels pixels) {
    for (std::uint32_t y = y0; y < y1; ++y) {
        std::uint32_t x = 0;
#if defined(QV_AVX2_CODE)
        if (available()) x = fours(y);
#else
        (void)fours;
#endif
        pixels(y, x);
    }
}

} // namespace qv::lanes
