#include "support/PinnedClock.h"

#include <atomic>

namespace {

// Seconds of the pinned instant; read by render threads too.
std::atomic<double> pinned{0};

qv::Instant pinnedNow() {
    return qv::Instant::fromSeconds(pinned.load());
}

} // namespace

PinnedClock::PinnedClock(qv::Instant at) {
    set(at);
    qv::setClockSource(&pinnedNow);
}

PinnedClock::~PinnedClock() {
    qv::setClockSource(nullptr);
}

void PinnedClock::set(qv::Instant at) {
    pinned.store(at.seconds);
}

qv::Instant PinnedClock::instant() const {
    return pinnedNow();
}
