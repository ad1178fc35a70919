#include "almanac/MoonRendering.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {
constexpr double kDegrees = 180.0 / M_PI;
}

double moonLitShare(double k) {
    if (!(k > 0.0)) return 0.0;
    if (k >= 1.0) return 1.0;
    const double s = 2.0 * k - 1.0;
    return (std::atan(s / std::sqrt(1.0 - s * s)) * kDegrees + 90.0) / 180.0;
}

MoonShadow moonShadowForIllumination(double k, double brightLimb) {
    const double c = (1.0 - moonLitShare(k)) * kMoonDiscSize;
    if (brightLimb > 180.0) return {0.0, 150.0 + c};
    return {450.0 - c, 150.0 + c};
}

void darkenMoonShadow(std::uint8_t* source, const MoonShadow& shadow) {
    if (!std::isfinite(shadow.left) || !std::isfinite(shadow.width)) return;
    const double left = std::clamp(shadow.left, 0.0, double(kMoonSourceWidth));
    const double right = std::clamp(shadow.left + shadow.width, 0.0, double(kMoonSourceWidth));
    for (int col = int(left); col < kMoonSourceWidth && col < right; ++col) {
        const double covered = std::min(right, col + 1.0) - std::max(left, double(col));
        // Black at alpha 0.75 over the covered share of the pixel.
        const double keep = 1.0 - 0.75 * std::clamp(covered, 0.0, 1.0);
        for (int row = 0; row < kMoonSourceHeight; ++row) {
            std::uint8_t& p = source[row * kMoonSourceWidth + col];
            p = static_cast<std::uint8_t>(p * keep);
        }
    }
}

double moonDiscRotation(double brightLimb, double parallacticAngle) {
    const double turn = brightLimb <= 180.0 ? 270.0 : 90.0;
    return (360.0 - (brightLimb - parallacticAngle) - turn) / kDegrees;
}

std::uint8_t grayscaleSubpixelAtPoint(DoublePoint point, const std::uint8_t* source,
                                      std::uint16_t rowPixels) {
    if (!(point.x >= 0.0) || !(point.y >= 0.0) || !std::isfinite(point.x) ||
        !std::isfinite(point.y) || rowPixels == 0)
        return 0;
    const int lastRow = kMoonSourceHeight - 1;
    const int lastCol = rowPixels - 1;
    const int x0 = std::min(int(std::min(point.x, double(lastCol))), lastCol);
    const int y0 = std::min(int(std::min(point.y, double(lastRow))), lastRow);
    const double fx = point.x - std::floor(point.x);
    const double fy = point.y - std::floor(point.y);
    const int x1 = std::min(x0 + 1, lastCol);
    const int y1 = std::min(y0 + 1, lastRow);
    const auto at = [&](int c, int r) { return double(source[r * rowPixels + c]); };
    const double value = at(x0, y0) * (1 - fx) * (1 - fy) + at(x1, y0) * fx * (1 - fy) +
                         at(x0, y1) * (1 - fx) * fy + at(x1, y1) * fx * fy;
    return static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0));
}

void renderMoonDisc(const std::uint8_t* source, std::uint8_t* output, double rotation) {
    const double cs = std::cos(rotation);
    const double sn = std::sin(rotation);
    constexpr double half = (kMoonDiscSize - 1) / 2.0;
    for (int i = 0; i < kMoonDiscSize; ++i) {
        const double v = (i - half) / half;
        for (int j = 0; j < kMoonDiscSize; ++j) {
            const double u = (j - half) / half;
            const double r2 = u * u + v * v;
            if (r2 > 1.0) continue;
            const double z = std::sqrt(1.0 - r2);
            const double xp = u * cs + v * sn;
            const double yp = std::clamp(u * sn - v * cs, -1.0, 1.0);
            const double latitude = std::asin(yp) * kDegrees;
            // At the limb z is 0: atan of ±inf is ±90 degrees, as the limit says.
            double longitude = std::atan(xp / z) * kDegrees + 180.0;
            longitude = std::fmod(longitude, 360.0);
            if (longitude < 0.0) longitude += 360.0;
            const DoublePoint p{longitude / 360.0 * kMoonSourceWidth,
                                (90.0 - latitude) / 180.0 * kMoonSourceHeight};
            output[i * kMoonDiscSize + j] = grayscaleSubpixelAtPoint(p, source, kMoonSourceWidth);
        }
    }
}

} // namespace qv
