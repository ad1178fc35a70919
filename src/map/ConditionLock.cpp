/*
 * Keeps a flag and a number under a mutex that is held only while they are looked at or changed,
 * not for as long as the lock is owned; so another thread may give the lock back.
 */
#include "map/ConditionLock.h"

#include <algorithm>
#include <chrono>

namespace qv {

void ConditionLock::lock() {
    std::unique_lock guard(mutex_);
    changed_.wait(guard, [this] { return !locked_; });
    locked_ = true;
}

void ConditionLock::unlock() {
    {
        std::lock_guard guard(mutex_);
        locked_ = false;
    }
    changed_.notify_all();
}

void ConditionLock::unlockWithCondition(int condition) {
    {
        std::lock_guard guard(mutex_);
        locked_ = false;
        condition_ = condition;
    }
    // Waiters may want different values: waking just one could pick a thread whose condition does
    // not hold and leave the right one asleep.
    changed_.notify_all();
}

void ConditionLock::lockWhenCondition(int condition) {
    std::unique_lock guard(mutex_);
    changed_.wait(guard, [&] { return !locked_ && condition_ == condition; });
    locked_ = true;
}

bool ConditionLock::lockWhenConditionBefore(int condition, Instant deadline) {
    using namespace std::chrono;
    // Far enough for any frame; keeps the conversion to clock ticks from overflowing.
    const double seconds =
        deadline == deadline ? std::clamp(unixFromInstant(deadline), 0.0, 1e11) : 0;
    // NaN became 0, a time long past: the lock is then taken only if it is free with the right
    // condition now.
    const auto until =
        system_clock::time_point(duration_cast<system_clock::duration>(duration<double>(seconds)));
    std::unique_lock guard(mutex_);
    if (!changed_.wait_until(guard, until, [&] { return !locked_ && condition_ == condition; }))
        return false;
    locked_ = true;
    return true;
}

int ConditionLock::condition() const {
    std::lock_guard guard(mutex_);
    return condition_;
}

} // namespace qv
