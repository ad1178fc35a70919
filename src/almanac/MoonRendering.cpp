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
    const int first = int(left);
    int end = first;
    double keep[kMoonSourceWidth];
    for (int col = first; col < kMoonSourceWidth && col < right; ++col, ++end) {
        const double covered = std::min(right, col + 1.0) - std::max(left, double(col));
        // Black at alpha 0.75 over the covered share of the pixel.
        keep[col] = 1.0 - 0.75 * std::clamp(covered, 0.0, 1.0);
    }
    // Row by row, the way the bytes lie.
    for (int row = 0; row < kMoonSourceHeight; ++row) {
        std::uint8_t* line = source + row * kMoonSourceWidth;
        for (int col = first; col < end; ++col)
            line[col] = static_cast<std::uint8_t>(line[col] * keep[col]);
    }
}

double moonDiscRotation(double brightLimb, double parallacticAngle) {
    const double turn = brightLimb <= 180.0 ? 270.0 : 90.0;
    return (360.0 - (brightLimb - parallacticAngle) - turn) / kDegrees;
}

namespace {

// The bilinear sample of a point whose whole-pixel parts lie on the map (0 <= x, 0 <= y, x below
// the last column + 1, y at most the row count): rows clamp to the last row, columns to the last
// column.
inline std::uint8_t bilinearOnMap(const std::uint8_t* source, int rowPixels, double x, double y) {
    const int lastRow = kMoonSourceHeight - 1;
    const int lastCol = rowPixels - 1;
    const int xi = int(x);
    const int yi = int(y);
    const double fx = x - xi;
    const double fy = y - yi;
    const int x0 = std::min(xi, lastCol);
    const int y0 = std::min(yi, lastRow);
    const int x1 = std::min(x0 + 1, lastCol);
    const int y1 = std::min(y0 + 1, lastRow);
    const std::uint8_t* top = source + y0 * rowPixels;
    const std::uint8_t* bottom = source + y1 * rowPixels;
    const double value = top[x0] * (1 - fx) * (1 - fy) + top[x1] * fx * (1 - fy) +
                         bottom[x0] * (1 - fx) * fy + bottom[x1] * fx * fy;
    return static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0));
}

// atan(num / den) for den >= 0, den = 0 giving +-pi/2, within 1e-8 radian: a few products in
// place of the library's atan and asin, which took most of a redraw. The ratio is brought into
// [0, 1] by swapping the two, then below tan(pi/8) by a quarter turn's addition formula, where a
// short odd polynomial holds.
inline double atanOfRatio(double num, double den) {
    const double a = std::fabs(num);
    const bool swapped = a > den;
    const double big = swapped ? a : den;
    const double small = swapped ? den : a;
    const double q = small / (big > 0 ? big : 1.0);
    const bool shifted = q > 0.41421356237309504880; // tan(pi/8)
    const double t = shifted ? (q - 1) / (q + 1) : q;
    const double z = t * t;
    const double p = (((8.05374449538e-2 * z - 1.38776856032e-1) * z + 1.99777106478e-1) * z -
                      3.33329491539e-1) *
                         z * t +
                     t + (shifted ? M_PI / 4 : 0.0);
    const double r = swapped ? M_PI / 2 - p : p;
    return num < 0 ? -r : r;
}

} // namespace

std::uint8_t grayscaleSubpixelAtPoint(DoublePoint point, const std::uint8_t* source,
                                      std::uint16_t rowPixels) {
    if (!(point.x >= 0.0) || !(point.y >= 0.0) || !std::isfinite(point.x) ||
        !std::isfinite(point.y) || rowPixels == 0)
        return 0;
    // Far points are held at the last row and column before their whole parts are taken.
    const double x = std::min(point.x, double(rowPixels));
    const double y = std::min(point.y, double(kMoonSourceHeight));
    return bilinearOnMap(source, rowPixels, x, y);
}

void renderMoonDisc(const std::uint8_t* source, std::uint8_t* output, double rotation, int size) {
    if (size < 1) return;
    const double cs = std::cos(rotation);
    const double sn = std::sin(rotation);
    // One pixel alone is the disc's centre.
    const double half = size > 1 ? (size - 1) / 2.0 : 1.0;
    const double centre = (size - 1) / 2.0;
    // Source pixels per radian: longitude -pi/2 to pi/2 spans columns 150 to 450 (the centre of
    // the map at column 300), latitude pi/2 to -pi/2 rows 0 to 300.
    constexpr double perRadian = kMoonSourceWidth / (2 * M_PI);
    for (int i = 0; i < size; ++i) {
        const double v = (i - centre) / half;
        std::uint8_t* line = output + std::size_t(i) * std::size_t(size);
        for (int j = 0; j < size; ++j) {
            const double u = (j - centre) / half;
            const double r2 = u * u + v * v;
            if (r2 > 1.0) continue;
            const double z = std::sqrt(1.0 - r2);
            const double xp = u * cs + v * sn;
            const double yp = std::clamp(u * sn - v * cs, -1.0, 1.0);
            // asin(y') as the angle of y' over its cosine; at the limb z is 0 and the longitude
            // is +-90 degrees, as the limit says.
            const double latitude = atanOfRatio(yp, std::sqrt(std::max(0.0, 1.0 - yp * yp)));
            const double longitude = atanOfRatio(xp, z);
            line[j] = bilinearOnMap(source, kMoonSourceWidth,
                                    kMoonSourceWidth / 2.0 + longitude * perRadian,
                                    kMoonSourceHeight / 2.0 - latitude * perRadian);
        }
    }
}

} // namespace qv
