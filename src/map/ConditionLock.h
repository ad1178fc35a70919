#pragma once

#include "calendar/Instant.h"

#include <condition_variable>
#include <mutex>

namespace qv {

// A lock that carries a whole-number condition: a thread can wait to take it until the
// condition has a given value, at most until a deadline. Unlike a plain mutex it may be taken
// in one call and given back in another.
class ConditionLock {
  public:
    explicit ConditionLock(int condition = 0) : condition_(condition) {}
    ConditionLock(const ConditionLock&) = delete;
    ConditionLock& operator=(const ConditionLock&) = delete;

    void lock();
    void unlock();
    // Gives the lock back with a new condition, waking every waiter.
    void unlockWithCondition(int condition);
    void lockWhenCondition(int condition);
    // Takes the lock once the condition has the value, unless `deadline` passes first; true
    // when the lock was taken.
    bool lockWhenConditionBefore(int condition, Instant deadline);
    // The condition; meaningful while the caller holds the lock.
    int condition() const;

  private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool locked_ = false;
    int condition_;
};

} // namespace qv
