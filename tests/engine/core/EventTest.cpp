/*
 * Pins down how an event treats its subscribers, each keyed by the address of an owner: the order
 * of calls, removal, and changes made while a raise is running.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace {

TEST(Event, RaisesInSubscriptionOrderAndIgnoresUnknownRemovals) {
    engine::Event<float> event;
    std::vector<std::string> calls;
    int a = 0;
    int b = 0;
    event.Raise(1.0f);  // nobody listens: nothing happens
    event.Add(&a, [&](float x) { calls.push_back("a" + std::to_string(static_cast<int>(x))); });
    event.Add(&b, [&](float x) { calls.push_back("b" + std::to_string(static_cast<int>(x))); });
    // This address was never added, so both handlers must stay subscribed.
    event.Remove(&calls);
    event.Raise(2.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "b2"}));
    event.Remove(&a);
    event.Raise(3.0f);
    EXPECT_EQ(calls.back(), "b3");
    EXPECT_EQ(event.SubscriberCount(), 1u);
}

TEST(Event, ChangesDuringARaiseApplyFromTheNextRaise) {
    engine::Event<> event;
    std::vector<std::string> calls;
    int first = 0;
    int second = 0;
    int late = 0;
    event.Add(&first, [&] {
        calls.push_back("first");
        event.Remove(&second);
        event.Add(&late, [&] { calls.push_back("late"); });
    });
    event.Add(&second, [&] { calls.push_back("second"); });
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    // The first handler runs again and adds "late" a second time under the same key, but that copy
    // waits for a third raise, so "late" appears once here.
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST(Event, AHandlerMayRemoveItselfWhileRunning) {
    engine::Event<int> event;
    int owner = 0;
    int runs = 0;
    event.Add(&owner, [&](int) {
        ++runs;
        event.Remove(&owner);  // destroys this very handler's stored copy; the raise keeps its own
    });
    event.Raise(1);
    event.Raise(2);
    EXPECT_EQ(runs, 1);
}

}  // namespace
