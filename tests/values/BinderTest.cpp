// Binders: listeners in binding order, one per owner, removed by owner.

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Errors.h"
#include "values/Binder.h"
#include "values/LinqExtensions.h"

using Tavrin::ObjectEssentials::Binder;
using Tavrin::ObjectEssentials::Extensions::LinqExtensions;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Exercises Binder and the ForEach helper. Listeners made by Recorder append to one list in the
// fixture, so a test binds some owners, raises a value and reads back who was called, in what
// order and with which value. An owner's address is the key for binding and unbinding, while its
// name only labels the recorded calls.
struct Owner {
    std::string name;
};

class BinderTest : public testing::Test {
protected:
    // A listener that records "<owner>:<value>".
    Binder<int>::Callback Recorder(const Owner& owner) {
        // The owner is captured by reference, so it must outlive the binding; the fixture's
        // members a, b and c do.
        return [this, &owner](const int& value) { calls.push_back(owner.name + ":" + std::to_string(value)); };
    }

    Binder<int> binder;
    Owner a{"a"}, b{"b"}, c{"c"};
    std::vector<std::string> calls;
};

TEST_F(BinderTest, ListenersHearTheValueInBindingOrder) {
    binder.Bind(Recorder(a), &a);
    binder.Bind(Recorder(b), &b);
    binder.Bind(Recorder(c), &c);
    binder.Raised(5);
    EXPECT_THAT(calls, ElementsAre("a:5", "b:5", "c:5"));
}

TEST_F(BinderTest, AnOwnerBindsOncePerBinderAndASecondBindChangesNothing) {
    Binder<int> other;
    binder.Bind(Recorder(a), &a);
    // The refusal leaves the first binding intact: the count stays at 1 and the later raise
    // records "a:1" once, not twice.
    EXPECT_THROW(binder.Bind(Recorder(a), &a), engine::InvalidOperationError);
    EXPECT_EQ(binder.Binds().size(), 1u);
    EXPECT_NO_THROW(other.Bind(Recorder(a), &a));  // the same owner on another binder

    binder.Raised(1);
    EXPECT_THAT(calls, ElementsAre("a:1"));
}

TEST_F(BinderTest, AnOwnerThatUnbindsAndBindsAgainIsCalledLast) {
    binder.Bind(Recorder(a), &a);
    binder.Bind(Recorder(b), &b);
    binder.UnBind(&a);
    binder.UnBind(&c);  // an owner with no listener: no error
    // Unbinding gives up a's first place, and binding again appends it, hence b before a.
    binder.Bind(Recorder(a), &a);
    binder.Raised(2);
    EXPECT_THAT(calls, ElementsAre("b:2", "a:2"));
}

TEST_F(BinderTest, EmptyOwnersCountAsOneOwner) {
    binder.Bind(Recorder(a), nullptr);
    // A null owner is a key like any other: the second null bind is refused, and UnBind(nullptr)
    // removes a's listener, leaving only c.
    EXPECT_THROW(binder.Bind(Recorder(b), nullptr), engine::InvalidOperationError);
    binder.Bind(Recorder(c), &c);
    binder.UnBind(nullptr);
    binder.Raised(3);
    EXPECT_THAT(calls, ElementsAre("c:3"));
}

TEST_F(BinderTest, RaisingWithNoListenersOrOnlyEmptyOnesDoesNothing) {
    EXPECT_NO_THROW(binder.Raised(4));
    // Bind accepts an empty callback and Raised passes over it instead of trying to call it.
    binder.Bind(nullptr, &a);
    binder.Bind(Binder<int>::Callback{}, &b);
    EXPECT_NO_THROW(binder.Raised(4));
    EXPECT_THAT(calls, IsEmpty());
}

TEST_F(BinderTest, AFailingListenerEndsTheWalkAndTheErrorReachesTheCaller) {
    binder.Bind(Recorder(a), &a);
    binder.Bind([](const int&) { throw std::runtime_error("listener failed"); }, &b);
    binder.Bind(Recorder(c), &c);
    // The exception is not caught inside the walk: a has already been called, b throws, and c
    // never hears the 6.
    EXPECT_THROW(binder.Raised(6), std::runtime_error);
    EXPECT_THAT(calls, ElementsAre("a:6"));
}

TEST_F(BinderTest, AListenerMayUnbindItselfWhileBeingCalled) {
    binder.Bind(
        [this](const int& value) {
            calls.push_back("a:" + std::to_string(value));
            // This changes the list while Raised is walking it. It is the lambda's last statement,
            // so nothing captured is needed once the binding is gone.
            binder.UnBind(&a);
        },
        &a);
    binder.Bind(Recorder(b), &b);
    binder.Raised(7);
    binder.Raised(8);
    // The one after it is not skipped in the raise during which it left.
    EXPECT_THAT(calls, ElementsAre("a:7", "b:7", "b:8"));
    EXPECT_EQ(binder.Binds().size(), 1u);
}

TEST(LinqExtensionsTest, ForEachCallsInOrderWalksWithAnEmptyActionAndPassesFailuresOn) {
    const std::vector<int> numbers{1, 2, 3};
    std::vector<int> seen;
    LinqExtensions::ForEach(numbers, [&](int n) { seen.push_back(n); });
    EXPECT_THAT(seen, ElementsAre(1, 2, 3));

    std::function<void(int)> none;
    EXPECT_NO_THROW(LinqExtensions::ForEach(numbers, none));

    seen.clear();
    EXPECT_THROW(LinqExtensions::ForEach(numbers,
                                         [&](int n) {
                                             // Throws before recording, so seen holds only 1, and
                                             // 3 is never visited.
                                             if (n == 2) throw std::runtime_error("stop");
                                             seen.push_back(n);
                                         }),
                 std::runtime_error);
    EXPECT_THAT(seen, ElementsAre(1));
}

}  // namespace
