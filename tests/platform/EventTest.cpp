// Events: order of subscribers, unsubscription by token, and changes during a raise.

#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "platform/core/Event.h"

using engine::Event;
using engine::Subscription;
using testing::ElementsAre;

namespace {

TEST(EventTest, SubscribersRunInSubscriptionOrderAndLeaveWithTheirToken) {
    Event<int> changed;
    std::vector<std::string> calls;
    Subscription a = changed.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
    Subscription b = changed.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    EXPECT_TRUE(changed.HasSubscribers());
    changed.Raise(1);
    a.Reset();
    changed.Raise(2);
    {
        Subscription c = changed.Subscribe([&](int v) { calls.push_back("c" + std::to_string(v)); });
        changed.Raise(3);
    }  // c leaves with its token
    changed.Raise(4);
    EXPECT_THAT(calls, ElementsAre("a1", "b1", "b2", "b3", "c3", "b4"));
    b.Reset();
    EXPECT_FALSE(changed.HasSubscribers());
}

TEST(EventTest, ChangesDuringARaise) {
    Event<> event;
    std::vector<std::string> calls;
    Subscription second, late;
    Subscription first = event.Subscribe([&] {
        calls.push_back("first");
        second.Reset();  // removed during the raise: not called any more
        if (!late.Active()) late = event.Subscribe([&] { calls.push_back("late"); });
    });
    second = event.Subscribe([&] { calls.push_back("second"); });
    event.Raise();
    EXPECT_THAT(calls, ElementsAre("first"));  // the late one waits for the next raise
    event.Raise();
    EXPECT_THAT(calls, ElementsAre("first", "first", "late"));
}

TEST(EventTest, APublisherDestroyedDuringARaiseAndTokensThatOutliveIt) {
    auto owner = std::make_unique<Event<>>();
    int calls = 0;
    Subscription killer = owner->Subscribe([&] {
        ++calls;
        owner.reset();
    });
    Subscription after = owner->Subscribe([&] { ++calls; });
    owner->Raise();
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(after.Active());
    after.Reset();  // harmless
}

TEST(EventTest, AHandlerThatUnsubscribesItselfKeepsItsCapturesUntilItReturns) {
    // The usual way out: the handler deactivates its own object, whose OnDisable resets
    // the token. What the handler captured must live on until the handler returns.
    struct Witness {
        bool* gone;
        std::string text = std::string(100, 'x');
        Witness(bool* g) : gone(g) {}
        Witness(const Witness& other) = default;
        ~Witness() { *gone = true; }
    };
    Event<> event;
    bool gone = false;
    Subscription token;
    std::string seen;
    token = event.Subscribe([&token, &seen, &gone, witness = Witness(&gone)] {
        token.Reset();
        EXPECT_FALSE(gone);
        seen = witness.text;
    });
    gone = false;  // copies made while subscribing are gone by now
    event.Raise();
    EXPECT_EQ(seen, std::string(100, 'x'));
    EXPECT_TRUE(gone);  // and the handler went once the raise was over
    event.Raise();
    EXPECT_FALSE(event.HasSubscribers());
}

TEST(EventTest, MovingATokenKeepsOneSubscription) {
    Event<> event;
    int calls = 0;
    Subscription moved;
    {
        Subscription original = event.Subscribe([&] { ++calls; });
        moved = std::move(original);
    }
    event.Raise();
    EXPECT_EQ(calls, 1);
}

}  // namespace
