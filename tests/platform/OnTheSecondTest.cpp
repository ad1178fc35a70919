#include "platform/OnTheSecond.h"

#include <gtest/gtest.h>

#include <QTimer>

using namespace qv;

namespace {

// A beat at wall-clock time t (fractions a binary number holds exactly), on a timer that had been
// started with `interval`: what it waits next.
TEST(OnTheSecond, ATimerAwayFromTheSecondIsAimedOnceThenGoesOnASecondAtATime) {
    const struct {
        double t;
        int interval, next;
    } cases[] = {
        {100.25, 1000, 752},         // its first beat, a quarter second late: once to the next
        {101.001953125, 752, 1000},  // 2 ms after the second, where it is aimed: a second at a time
        {101.001953125, 1000, 1000}, // already on the second: left alone
        {101.0078125, 1000, 995},    // 8 ms late, the wall clock slewed: aimed again
        {100.99951171875, 1000, 3},  // half a millisecond before the second
    };
    for (const auto& c : cases) {
        QTimer timer;
        keepOnTheSecond(timer);
        timer.start(c.interval);
        aimOnTheSecond(timer, Instant::fromSeconds(c.t));
        EXPECT_TRUE(timer.isActive()) << c.t;
        EXPECT_FALSE(timer.isSingleShot()) << c.t;
        EXPECT_EQ(timer.interval(), c.next) << c.t;
    }
}

TEST(OnTheSecond, AStoppedTimerStaysStopped) {
    QTimer timer;
    keepOnTheSecond(timer);
    EXPECT_EQ(timer.interval(), 1000);
    EXPECT_EQ(timer.timerType(), Qt::PreciseTimer);
    aimOnTheSecond(timer, Instant::fromSeconds(100.3));
    EXPECT_FALSE(timer.isActive());
}

} // namespace
