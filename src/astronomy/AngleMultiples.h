#pragma once

#include <cmath>
#include <cstdlib>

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
        multiples_[1] = {std::cos(x), std::sin(x)};
        for (int k = 2; k <= N; ++k)
            multiples_[k] = multiples_[k - 1] * multiples_[1];
    }
    Phasor operator[](int k) const {
        const Phasor p = multiples_[std::abs(k)];
        return k < 0 ? Phasor{p.c, -p.s} : p;
    }

  private:
    Phasor multiples_[N + 1];
};

} // namespace qv
