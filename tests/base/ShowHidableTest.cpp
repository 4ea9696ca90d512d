// Panels: how they show and hide, with and without animation, and in which order the
// effects come.

#include <gmock/gmock.h>

#include <type_traits>

#include "base/ShowHidable.h"
#include "platform/scene/Lifetime.h"
#include "platform/ui/Animator.h"
#include "tests/support/HeadlessFixture.h"

using engine::SceneObject;
using testing::ElementsAre;

namespace {

static_assert(!std::is_base_of_v<ShowHidable, Tavrin::Store::ShowHidable> &&
                  !std::is_base_of_v<Tavrin::Store::ShowHidable, ShowHidable>,
              "the two panel families are distinct types");

std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// A panel that records its steps and what it saw in them.
class JournalPanel : public ShowHidable {
protected:
    void OnEnable() override {
        ShowHidable::OnEnable();
        Journal().push_back("enabled, state " + std::to_string(static_cast<int>(CurrentShowState())));
    }
    void OnDisable() override {
        ShowHidable::OnDisable();
        Journal().push_back("disabled");
    }
    void OnShowCompleted() override { Journal().push_back("OnShowCompleted"); }
    void OnHideCompleted() override { Journal().push_back("OnHideCompleted"); }
};

class ShowHidableTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Journal().clear();
        auto& object = SceneObject::Create("Panel");
        object.SetActive(false);
        panel = &object.AddComponent<JournalPanel>();
        subscription = panel->ShowStateChanged().Subscribe([this](IShowHideable& sender, bool showing) {
            Journal().push_back(std::string(showing ? "changed(true)" : "changed(false)") + ", state " +
                                std::to_string(static_cast<int>(sender.CurrentShowState())));
        });
    }
    // Show and Hide states of 0.3 s each; Show starts as the default state.
    engine::Animator& GiveAnimator() {
        bool wasActive = panel->Owner().ActiveSelf();
        panel->Owner().SetActive(false);
        auto& animator = panel->Owner().AddComponent<engine::Animator>();
        for (const char* name : {"Idle", "Show", "Hide"}) {
            engine::AnimatorState state;
            state.name = name;
            state.length = 0.3f;
            animator.AddState(state);
        }
        panel->anim = animator;
        panel->Owner().SetActive(wasActive);
        Journal().clear();
        return animator;
    }
    JournalPanel* panel = nullptr;
    engine::Subscription subscription;
    static ShowHidable::Action Completion(const char* name) {
        return [name] { Journal().push_back(name); };
    }
};

TEST_F(ShowHidableTest, WithoutAnimationEverythingHappensBeforeShowAndHideReturn) {
    panel->Show(false, Completion("shown"));
    EXPECT_THAT(Journal(), ElementsAre("enabled, state 3", "changed(true), state 3", "OnShowCompleted", "shown"));
    EXPECT_EQ(panel->CurrentShowState(), ShowState::Show);
    EXPECT_TRUE(panel->Showing());

    Journal().clear();
    panel->Hide(false, Completion("hidden"));
    // No OnHideCompleted for a hide without animation.
    EXPECT_THAT(Journal(), ElementsAre("disabled", "changed(false), state 2", "hidden"));
    EXPECT_EQ(panel->CurrentShowState(), ShowState::Hide);
    EXPECT_FALSE(panel->Owner().ActiveSelf());
}

TEST_F(ShowHidableTest, ShowingAShownPanelOrHidingAHiddenOneIsRefusedAndChangesNothing) {
    EXPECT_THROW(panel->Hide(false, Completion("hidden")), engine::InvalidOperationError);
    panel->Show(false, nullptr);
    Journal().clear();
    EXPECT_THROW(panel->Show(false, Completion("shown")), engine::InvalidOperationError);
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(panel->CurrentShowState(), ShowState::Show);
}

TEST_F(ShowHidableTest, APanelActiveAtTheStartIsHideYetShowing) {
    panel->Owner().SetActive(true);  // as a scene that holds it active would
    Journal().clear();
    EXPECT_EQ(panel->CurrentShowState(), ShowState::Hide);
    EXPECT_TRUE(panel->Showing());
    EXPECT_THROW(panel->Show(false, nullptr), engine::InvalidOperationError);
    panel->Hide(false, nullptr);
    EXPECT_THAT(Journal(), ElementsAre("disabled", "changed(false), state 2"));
    EXPECT_EQ(panel->CurrentShowState(), ShowState::Hide);
}

TEST_F(ShowHidableTest, AnAnimatedShowSettlesWhenItsStateHasPlayedToTheEnd) {
    GiveAnimator();
    Step(0.1);
    panel->Show(true, Completion("shown"));
    EXPECT_EQ(panel->CurrentShowState(), ShowState::ShowAnimation);
    // 0.3 s of "Show" at 0.1 s frames; the animation step comes after the routine step,
    // so the wait sees 0.99 one frame after the animator reached it.
    StepFrames(3, 0.1);
    EXPECT_EQ(panel->CurrentShowState(), ShowState::ShowAnimation);
    Step(0.1);
    EXPECT_EQ(panel->CurrentShowState(), ShowState::Show);
    EXPECT_EQ(Journal().back(), "shown");
    EXPECT_EQ(panel->Owner().GetComponent<LateCall>(), nullptr);  // the waiting call has removed itself
}

TEST_F(ShowHidableTest, AnimatedHidesCallOnHideCompletedAndDeactivateAtTheEnd) {
    GiveAnimator();
    panel->Show(false, nullptr);
    Journal().clear();
    Step(0.1);
    panel->Hide(true, Completion("hidden"));
    EXPECT_TRUE(panel->Owner().ActiveSelf());  // still up while the animation runs
    EXPECT_THROW(panel->Show(false, nullptr), engine::InvalidOperationError);
    StepFrames(4, 0.1);
    EXPECT_THAT(Journal(), ElementsAre("disabled", "changed(false), state 2", "OnHideCompleted", "hidden"));
}

TEST_F(ShowHidableTest, AnAnimatorAlreadyAtTheEndOfItsStateCompletesInsideTheCall) {
    engine::Animator& animator = GiveAnimator();
    panel->Show(false, nullptr);
    animator.Play(ShowHidable::HIDE_HASH);
    StepFrames(5, 0.1);  // the animator now stands at the end of "Hide"
    // The hide's own Play takes effect at the next animator update, so the wait that starts
    // inside Hide already sees "Hide" at its end.
    panel->Hide(true, Completion("hidden"));
    EXPECT_EQ(Journal().back(), "hidden");
}

TEST_F(ShowHidableTest, AShowInterruptedByAHideNeverCompletesAndItsWaitStaysInert) {
    GiveAnimator();
    Step(0.1);
    panel->Show(true, Completion("shown"));
    Step(0.1);
    panel->Hide(false, Completion("hidden"));  // allowed: the object is active
    EXPECT_NE(panel->Owner().GetComponent<LateCall>(), nullptr);
    panel->Owner().SetActive(true);  // reactivated by other means: no event, state unchanged
    StepFrames(10, 0.1);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "shown"), 0);
    EXPECT_EQ(panel->CurrentShowState(), ShowState::Hide);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "changed(true), state 3"), 1);  // the show's own
}

TEST_F(ShowHidableTest, DependentObjectsComeAndGoWithThePanel) {
    auto& shadow = SceneObject::Create("Shadow");
    auto& badge = SceneObject::Create("Badge");
    shadow.SetActive(false);
    badge.SetActive(false);
    panel->dependObjects = {shadow, badge};
    panel->Show(false, nullptr);
    EXPECT_TRUE(shadow.ActiveSelf());
    EXPECT_TRUE(badge.ActiveSelf());
    engine::DestroyImmediate(shadow);
    panel->Hide(false, nullptr);  // the destroyed one is skipped
    EXPECT_FALSE(badge.ActiveSelf());
}

TEST_F(ShowHidableTest, ALateCallOfItsOwnRemovesItsObjectAndCancelCallsNothing) {
    bool ready = false;
    int calls = 0;
    LateCall& own = LateCall::Create(nullptr);
    engine::Ref<SceneObject> object = own.Owner();
    EXPECT_EQ(object->Name(), "LateCall");
    own.Call([&] { return ready; }, [&] { ++calls; });
    StepFrames(3);
    EXPECT_EQ(calls, 0);
    ready = true;
    Step();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(object);

    LateCall& cancelled = LateCall::Create(nullptr);
    engine::Ref<SceneObject> second = cancelled.Owner();
    cancelled.Call([] { return false; }, [&] { ++calls; });
    cancelled.Cancel();
    Step();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(second);
}

}  // namespace
