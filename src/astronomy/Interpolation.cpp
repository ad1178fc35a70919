#include "astronomy/Interpolation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qv {

namespace {

bool anyNaN(double a, double b, double c) {
    return std::isnan(a) || std::isnan(b) || std::isnan(c);
}

// The root within -1 to 1 of a n^2 + b n + c, the one nearer 0 if there are two; NaN if none.
double parabolaRootInWindow(double a, double b, double c) {
    double roots[2] = {NAN, NAN};
    if (a == 0.0) {
        roots[0] = -c / b;
    } else {
        const double discriminant = b * b - 4.0 * a * c;
        if (!(discriminant >= 0.0)) return NAN;
        // The two roots without subtracting nearly equal numbers.
        const double q = -0.5 * (b + std::copysign(std::sqrt(discriminant), b));
        roots[0] = q / a;
        roots[1] = q != 0.0 ? c / q : NAN;
    }
    double best = NAN;
    for (double n : roots)
        if (std::fabs(n) <= 1.0 && !(std::fabs(best) <= std::fabs(n))) best = n;
    return best;
}

} // namespace

double interpolateCrossing(double y1, double y2, double y3, double y0) {
    if (anyNaN(y1, y2, y3) || std::isnan(y0)) return std::numeric_limits<double>::quiet_NaN();
    const double s = y3 - y1;
    const double c = y3 - 2.0 * y2 + y1;
    double m = (y0 - y2) / s;
    bool settled = false;
    for (int i = 0; i < 6 && !settled; ++i) {
        const double next = (y0 - y2) / (s + 2.0 * c * m);
        settled = std::fabs(m - next) <= 1e-8;
        m = next;
    }
    const double n = 2.0 * m;
    const bool inWindow = std::isfinite(n) && std::fabs(n) <= 1.0;
    if (settled && inWindow) return n;
    // The iteration left the window or did not settle, as where the body barely clears y0: the
    // window's parabola itself still says where it crosses.
    const double exact = parabolaRootInWindow(c / 2.0, s / 2.0, y2 - y0);
    if (!std::isnan(exact)) return exact;
    if (inWindow) return n;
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
