/*
 * Checks the arithmetic behind the strip's size and place on plain numbers and rectangles, with no
 * window. A strip is 22 pixels plus its clocks' widths, and a proposed width is turned back into a
 * clock width by the reverse sum. The screens are passed in as a list, so layouts the machine
 * lacks can be tried.
 */
#include "strip/StripSizing.h"

#include <gtest/gtest.h>

using namespace qv;

TEST(StripSizing, ProposalsSnapToWholeClockWidthsBetween100And250) {
    // 600 for three clocks gives (600 - 22) / 3 = 192.67, cut to 192. Results stay within 100 and
    // 250, and a count of 0 still gives a width.
    const struct {
        int proposed, count, width;
    } cases[] = {
        {21, 3, 100},   {322, 3, 100}, {600, 3, 192}, {1000, 3, 250}, {647, 3, 208},
        {-500, 3, 100}, {272, 1, 250}, {200, 1, 178}, {500, 0, 250},  {100, 0, 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(snappedClockWidth(c.proposed, c.count), c.width)
            << c.proposed << " for " << c.count;
    EXPECT_EQ(stripWidth(3, 175), 547);
    EXPECT_EQ(stripWidth(3, 192), 598);
}

TEST(StripSizing, ClocksThatFitBetweenTheLeftEdgeAndTheVisibleRight) {
    EXPECT_EQ(clocksThatFit(1440, 100, 175), 7);
    EXPECT_EQ(clocksThatFit(1440, 1300, 175), 0);
    EXPECT_LE(clocksThatFit(1440, 1500, 175), 0);
    EXPECT_EQ(clocksThatFit(1440, 100, 0), 0); // no division by zero
}

TEST(StripSizing, AWindowOutsideEveryScreenGoesBackToTheFirst) {
    const QList<QRect> screens{QRect(0, 0, 1440, 900), QRect(1440, 0, 1920, 1080)};
    EXPECT_FALSE(rescuedTopLeft(QRect(100, 100, 547, 42), screens));
    EXPECT_FALSE(rescuedTopLeft(QRect(1500, 1000, 547, 42), screens)); // wholly in the second
    EXPECT_EQ(rescuedTopLeft(QRect(1200, 100, 547, 42), screens), QPoint(30, 30)); // across two
    EXPECT_EQ(rescuedTopLeft(QRect(-5000, -5000, 547, 42), screens), QPoint(30, 30));
    // The 30, 30 is counted from the first screen's own corner, here -1920, 200.
    EXPECT_EQ(rescuedTopLeft(QRect(0, 0, 547, 42), {QRect(-1920, 200, 1920, 1080)}),
              QPoint(-1890, 230));
    EXPECT_FALSE(rescuedTopLeft(QRect(0, 0, 547, 42), {})); // no screen: leave it be
}
