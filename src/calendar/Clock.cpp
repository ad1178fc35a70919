/*
 * Reads the current moment through a function pointer held in one atomic, so the source can be
 * swapped while other threads call now().
 */
#include "calendar/Instant.h"

#include <atomic>
#include <chrono>

namespace qv {

namespace {

Instant systemNow() {
    using namespace std::chrono;
    const double unix = duration<double>(system_clock::now().time_since_epoch()).count();
    return instantFromUnix(unix);
}

// Read by the render threads too.
std::atomic<ClockSource> clockSource{&systemNow};

} // namespace

Instant now() {
    return clockSource.load(std::memory_order_acquire)();
}

void setClockSource(ClockSource source) {
    // Null is replaced before storing, so now() can call the pointer unchecked.
    clockSource.store(source ? source : &systemNow, std::memory_order_release);
}

} // namespace qv
