#pragma once

#include <cmath>

namespace qv {

// The cosine and sine of one angle, multiplied as complex numbers to add angles.
struct Phasor {
    double c = 1.0;
    double s = 0.0;
};

inline Phasor operator*(Phasor a, Phasor b) {
    return {a.c * b.c - a.s * b.s, a.s * b.c + a.c * b.s};
}

// cos k x and sin k x for |k| <= N from one cosine and sine of x, by the angle-addition
// recurrences: a series over integer multiples of a few base angles then needs no sine per term.
template <int N> class AngleMultiples {
  public:
    explicit AngleMultiples(double x) {
        const Phasor one{std::cos(x), std::sin(x)};
        for (int k = 1; k <= N; ++k) {
            multiples_[N + k] = multiples_[N + k - 1] * one;
            multiples_[N - k] = {multiples_[N + k].c, -multiples_[N + k].s};
        }
    }
    Phasor operator[](int k) const { return multiples_[N + k]; }

  private:
    Phasor multiples_[2 * N + 1];
};

} // namespace qv
