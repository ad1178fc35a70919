#include "calendar/Heartbeat.h"

#include <cmath>

namespace qv {

int heartbeatDelayMs(Instant t) {
    // The timer counts whole milliseconds and may fire a hair early: aim a little past the second.
    constexpr int kMarginMs = 2;
    if (!t.isFinite()) return 1000;
    const double untilNext = std::floor(t.seconds) + 1 - t.seconds; // (0, 1]
    return int(std::ceil(untilNext * 1000)) + kMarginMs;
}

} // namespace qv
