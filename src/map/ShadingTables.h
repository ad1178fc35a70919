#pragma once

#include <cstdint>

// Tables made once for the shading kernel, each indexed by a 16-bit word of a pixel's position
// or by the sine of an altitude, so that a pixel needs no trigonometry and no division.
namespace qv::shading {

// Bilinear fractions are kept in this many bits: the four corner weights sum to 1 << 20, and a
// channel times its weight still fits in 32 bits.
inline constexpr int kFractionBits = 10;

// Per latitude word: the sine and cosine of the latitude, the byte offset of its cache row and
// the row fraction of the sample point.
struct LatitudeSample {
    float sinLat = 0;
    float cosLat = 1;
    std::uint32_t rowOffset = 0;
    std::uint32_t fraction = 0;
};
const LatitudeSample* latitudeSamples();

// Per longitude word: the byte offset of its cache column in the low 16 bits, the column
// fraction of the sample point in the high 16.
const std::uint32_t* longitudeSamples();

// Per longitude word, the cosine and sine of its longitude.
struct LongitudeTrig {
    double cosLon = 1;
    double sinLon = 0;
};
const LongitudeTrig* longitudeTrig();

// The day and moonlight weights (x 65536) by the sine of the altitude, from sin(-12 degrees),
// below which both are 0, to sin(6 degrees), from which both are 1.
struct Weights {
    std::uint32_t day = 0;
    std::uint32_t moon = 0;
};
inline constexpr int kWeightSteps = 4096;
struct WeightTable {
    const Weights* weights = nullptr;
    float lowSine = 0;  // the sine of entry 0
    float highSine = 0; // the sine of the last entry
    float stepsPerUnit = 0;
};
const WeightTable& weightsBySine();

} // namespace qv::shading
