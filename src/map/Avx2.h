#pragma once

// Code compiled for AVX2 function by function, in a program built for any x86-64: a function so
// marked runs only where avx2Available() says the processor has it. Each function carries the
// attribute, which GCC and clang both honour (clang ignores GCC's pragma).
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define QV_AVX2_CODE 1
// A function compiled for AVX2.
#define QV_AVX2 [[gnu::target("avx2")]]
// The same, always inlined into its callers (which are compiled for AVX2 too).
#define QV_AVX2_INLINE [[gnu::target("avx2"), gnu::always_inline]] inline
// A lambda compiled for AVX2 and inlined (the GNU form, which applies to a lambda's call).
#define QV_AVX2_LAMBDA __attribute__((target("avx2"), always_inline))

namespace qv {
// Whether this processor runs the code compiled for AVX2; asked once.
inline bool avx2Available() {
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}
} // namespace qv
#endif
