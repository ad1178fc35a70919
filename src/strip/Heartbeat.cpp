#include "strip/Heartbeat.h"

#include <cmath>

namespace qv {

int heartbeatDelayMs(Instant t) {
    // The timer counts whole milliseconds and may fire a hair early: aim a little past the second.
    constexpr int kMarginMs = 2;
    if (!std::isfinite(t)) return 1000;
    const double untilNext = std::floor(t) + 1 - t; // (0, 1]
    return int(std::ceil(untilNext * 1000)) + kMarginMs;
}

} // namespace qv
