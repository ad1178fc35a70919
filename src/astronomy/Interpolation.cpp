#include "astronomy/Interpolation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qv {

namespace {

bool anyNaN(double a, double b, double c) {
    return std::isnan(a) || std::isnan(b) || std::isnan(c);
}

} // namespace

double interpolateCrossing(double y1, double y2, double y3, double y0) {
    if (anyNaN(y1, y2, y3) || std::isnan(y0)) return std::numeric_limits<double>::quiet_NaN();
    const double s = y3 - y1;
    const double c = y3 - 2.0 * y2 + y1;
    double m = (y0 - y2) / s;
    for (int i = 0; i < 6; ++i) {
        const double next = (y0 - y2) / (s + 2.0 * c * m);
        const bool settled = std::fabs(m - next) <= 1e-8;
        m = next;
        if (settled) break;
    }
    const double n = 2.0 * m;
    if (std::isfinite(n) && std::fabs(n) <= 1.0) return n;
    if (s == 0.0 || !std::isfinite(s)) return 0.0;
    const double linear = 2.0 * (y0 - y1) / s - 1.0;
    return std::isfinite(linear) ? std::clamp(linear, -1.0, 1.0) : 0.0;
}

double interpolateExtremum(double y1, double y2, double y3) {
    if (anyNaN(y1, y2, y3)) return std::numeric_limits<double>::quiet_NaN();
    const double a = y2 - y1;
    const double b = y3 - y2;
    const double c = b - a;
    if (c == 0.0) return a + b > 0.0 ? 1.0 : (a + b < 0.0 ? -1.0 : 0.0);
    const double n = (a + b) / (-2.0 * c);
    return std::isfinite(n) ? std::clamp(n, -1.0, 1.0) : 0.0;
}

} // namespace qv
