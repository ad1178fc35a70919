/*
 * Registers observers by name, with or without a sender, and counts the calls their handlers get.
 * Delivery must stop when an observer is destroyed, is removed, or removes itself from inside its
 * own handler.
 */
#include "platform/NotificationCenter.h"

#include <gtest/gtest.h>

#include <memory>

using namespace qv;

TEST(NotificationCenter, DeliversByNameAndSenderUntilObserverDies) {
    NotificationCenter center;
    int a = 0, b = 0;
    int senderA = 0, senderB = 0;
    auto observer = std::make_unique<QObject>();
    NotificationPayload seen;
    center.addObserver(observer.get(), "Ping", &senderA, [&](const Notification& n) {
        ++a;
        seen = n.payload;
    });
    QObject any;
    // A null sender matches Ping from anyone, so b counts both Ping posts below while a counts
    // only the one from senderA.
    center.addObserver(&any, "Ping", nullptr, [&](const Notification&) { ++b; });

    center.post("Ping", &senderA, LocationPayload{"6104"});
    center.post("Ping", &senderB);
    center.post("Pong", &senderA);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(seen, NotificationPayload(LocationPayload{"6104"}));

    // Nothing unregisters this observer but its destruction: a stays at 1 while b goes on to 3.
    observer.reset();
    center.post("Ping", &senderA);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);

    center.removeObserver(&any);
    center.post("Ping", &senderA);
    EXPECT_EQ(b, 3);
}

TEST(NotificationCenter, HandlerMayRemoveItselfWhileBeingCalled) {
    NotificationCenter center;
    QObject observer;
    int calls = 0;
    center.addObserver(&observer, "Once", nullptr, [&](const Notification&) {
        ++calls;
        center.removeObserver(&observer);
    });
    center.post("Once");
    center.post("Once");
    EXPECT_EQ(calls, 1);
}
