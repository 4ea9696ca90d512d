// Data-asset events: the caller and arguments of a raise are stored first, then the
// typed binder, the base binder and the subscribers are told, in that order.

#include <gmock/gmock.h>

#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "values/Event.h"

using Tavrin::ObjectEssentials::IEvent;
using Tavrin::ObjectEssentials::IEventArgs;
using Tavrin::ObjectEssentials::Scriptable::Event;
using testing::ElementsAre;

namespace {

// Raises events and records what each kind of listener can read from the event at the moment it is
// called. Seen turns the stored caller and arguments into text such as "player/1", so a raise that
// notified before storing would show the previous values. This argument type carries one number to
// tell the raises apart.
struct Scored : IEventArgs {
    explicit Scored(int p) : points(p) {}
    int points;
};

// What a listener reads from the event it is told about.
std::string Seen(const IEvent& raised) {
    const auto& event = dynamic_cast<const Event&>(raised);
    const auto* args = dynamic_cast<const Scored*>(event.ArgsValue().get());
    // The pointer form of any_cast yields null for another type instead of throwing. It needs an
    // exact std::string, which is why the tests wrap their caller names; a bare literal would be
    // stored as const char* and read as "?".
    const auto* caller = std::any_cast<std::string>(&event.Caller());
    return (caller ? *caller : std::string("?")) + "/" + (args ? std::to_string(args->points) : std::string("none"));
}

TEST(ScriptableEventTest, ListenersAreToldTypedThenBaseThenSubscribersAndReadTheRaiseInProgress) {
    Event event;
    std::vector<std::string> calls;
    // The address of calls serves only as an owner key. The two binders keep separate lists, so
    // the same key can be used in both.
    event.Binder().Bind([&](const IEvent& e) { calls.push_back("typed " + Seen(e)); }, &calls);
    event.BaseBinder().Bind(
        [&](const std::any& e) { calls.push_back("base " + Seen(*std::any_cast<IEvent*>(e))); }, &calls);
    engine::Subscription raised = event.Raised.Subscribe([&](IEvent& e) { calls.push_back("raised " + Seen(e)); });

    event.Raise(std::string("player"), std::make_shared<Scored>(1));
    event.Raise(std::string("level"), std::make_shared<Scored>(2));
    event.Raise(std::string("menu"), nullptr);  // empty arguments are stored as empty

    EXPECT_THAT(calls, ElementsAre("typed player/1", "base player/1", "raised player/1",  //
                                   "typed level/2", "base level/2", "raised level/2",     //
                                   "typed menu/none", "base menu/none", "raised menu/none"));
    EXPECT_EQ(event.ArgsValue(), nullptr);
}

TEST(ScriptableEventTest, ARaiseWithoutListenersStoresTheCallerAndArguments) {
    Event event;
    auto args = std::make_shared<Scored>(3);
    event.Raise(std::string("solo"), args);
    // Compares pointers: the event holds the very object passed in, not a copy of it.
    EXPECT_EQ(event.ArgsValue(), args);
    EXPECT_EQ(Seen(event), "solo/3");
}

TEST(ScriptableEventTest, AFailingListenerEndsTheRaiseButTheRaiseStaysStored) {
    Event event;
    bool subscriberCalled = false;
    // The typed binder is told first, so its exception leaves Raise before the subscriber is
    // reached.
    event.Binder().Bind([](const IEvent&) { throw std::runtime_error("listener failed"); }, nullptr);
    engine::Subscription raised = event.Raised.Subscribe([&](IEvent&) { subscriberCalled = true; });

    EXPECT_THROW(event.Raise(std::string("caller"), std::make_shared<Scored>(4)), std::runtime_error);
    EXPECT_FALSE(subscriberCalled);
    // The caller and arguments were stored before anyone was told, and the failure does not roll
    // them back.
    EXPECT_EQ(Seen(event), "caller/4");
}

}  // namespace
