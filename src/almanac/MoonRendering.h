#pragma once

#include "astronomy/DoublePoint.h"

#include <cstdint>

// The steps by which the moon view turns the lunar map into the disc seen from a place: pure
// arithmetic over 8-bit grey buffers, row 0 at the top.
namespace qv {

inline constexpr int kMoonSourceWidth = 600;
inline constexpr int kMoonSourceHeight = 300;
inline constexpr int kMoonDiscSize = 300;

// The map's columns to darken, from `left` for `width` pixels (both may be fractional).
struct MoonShadow {
    double left = 0;
    double width = 0;
};

// The lit share of the visible half (0 to 1) for an illuminated fraction k; a k outside 0 to 1
// counts as its nearer end, NaN as new moon.
double moonLitShare(double k);

// The dark part of the map: from the map's edge across the far side to the terminator, on the
// left when the bright limb's position angle is beyond 180 degrees.
MoonShadow moonShadowForIllumination(double k, double brightLimb);

// Darkens the shadow's columns of a 600 x 300 map to a quarter of their grey (black at alpha
// 0.75 over them); a column cut by the shadow's edge is darkened by its covered share. A shadow
// that is not a number darkens nothing.
void darkenMoonShadow(std::uint8_t* source, const MoonShadow& shadow);

// The turn of the disc, radians, that puts the lit limb towards the sun as seen from the place.
double moonDiscRotation(double brightLimb, double parallacticAngle);

// Bilinear sample of the source at a point; rows clamp to the last row, columns to the last
// column. A point that is not finite or lies left of or above the map gives black.
std::uint8_t grayscaleSubpixelAtPoint(DoublePoint point, const std::uint8_t* source,
                                      std::uint16_t rowPixels);

// The orthographic view of the sphere onto a size x size disc (300 x 300 unless told) turned by
// `rotation`; pixels outside the disc are left as they are. A view draws it at the size it shows,
// each pixel sampled at its own centre, rather than a larger disc scaled down.
void renderMoonDisc(const std::uint8_t* source, std::uint8_t* output, double rotation,
                    int size = kMoonDiscSize);

} // namespace qv
