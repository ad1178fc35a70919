// The condition lock that paces and stops the render thread.

#include "map/ConditionLock.h"

#include <gtest/gtest.h>

#include <limits>
#include <thread>

namespace {

using qv::ConditionLock;

TEST(ConditionLockTest, AWaitForAConditionSucceedsOnlyWhenItHolds) {
    ConditionLock lock(1);
    // Already true: taken at once, even with a deadline in the past.
    EXPECT_TRUE(lock.lockWhenConditionBefore(1, qv::now() - 10));
    lock.unlock();
    // Never true: the deadline passes and the lock is not taken, so it can be taken again.
    EXPECT_FALSE(lock.lockWhenConditionBefore(2, qv::now() + 0.05));
    lock.lock();
    EXPECT_EQ(lock.condition(), 1);
    lock.unlockWithCondition(2);
    EXPECT_TRUE(lock.lockWhenConditionBefore(2, qv::now()));
    lock.unlock();
    // A deadline with no number does not hang.
    EXPECT_FALSE(lock.lockWhenConditionBefore(3, std::numeric_limits<double>::quiet_NaN()));
}

TEST(ConditionLockTest, ANewConditionWakesTheThreadWaitingForIt) {
    ConditionLock lock(1);
    bool woke = false;
    std::thread waiter([&] {
        // Far off: only the other thread's new condition can end this wait.
        woke = lock.lockWhenConditionBefore(2, qv::now() + 600);
        lock.unlockWithCondition(0);
    });
    lock.lock();
    lock.unlockWithCondition(2);
    lock.lockWhenCondition(0);
    lock.unlock();
    waiter.join();
    EXPECT_TRUE(woke);
}

} // namespace
