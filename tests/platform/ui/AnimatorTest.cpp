// The animator's state and normalized time follow Play, speed and game time exactly,
// and its clips (content) pose scale, alpha, position and whether a panel stops clicks.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/resources/Resources.h"
#include "platform/scene/Fields.h"
#include "platform/storage/JsonValue.h"
#include "platform/time/Time.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/Probe.h"
#include "tests/support/UiInput.h"
#include "tests/support/UiScene.h"

namespace {

using engine::Animator;
using engine::AnimatorState;

// StringToHash is constexpr, as the static_assert below shows, so these names can be hashed once
// here and compared with shortNameHash throughout the tests.
const int Idle = Animator::StringToHash("Idle");
const int Show = Animator::StringToHash("Show");

// Builds a state with neither clip nor curves, so the tests that use it measure timing alone and
// pose nothing.
AnimatorState State(const char* name, float length, bool loop = false) {
    AnimatorState state;
    state.name = name;
    state.length = length;
    state.loop = loop;
    return state;
}

class AnimatorTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        canvas = &testing_support::MakeCanvas();
        panel = &testing_support::MakeWidget("Panel", *canvas, {0.5f, 0.5f}, {600, 400});
        // The panel is inactive while its animator is set up, so the animator is first enabled
        // with both states in its list. It then starts in Idle, the first one added; the tests
        // count on that order.
        panel->SetActive(false);
        animator = &panel->AddComponent<Animator>();
        animator->AddState(State("Idle", 1.0f));
        animator->AddState(State("Show", 0.3f));
        panel->SetActive(true);
    }
    // Reads layer 0. Normalized time is the scaled seconds spent in the state divided by its
    // length, so 0.05 s into the 0.3 s Show gives about 0.1667. The tolerance absorbs the rounding
    // of summed float steps.
    void ExpectState(int hash, float normalizedTime) {
        engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
        EXPECT_EQ(info.shortNameHash, hash);
        EXPECT_NEAR(info.normalizedTime, normalizedTime, 1e-5f);
    }
    engine::SceneObject* canvas = nullptr;
    engine::SceneObject* panel = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, HashesAreStableAndDistinct) {
    static_assert(Animator::StringToHash("Show") == Animator::StringToHash("Show"));
    EXPECT_NE(Show, Animator::StringToHash("Hide"));
    // The constant is larger than the biggest 32-bit int, so the cast wraps it to -2128831035; the
    // hash is compared as a signed value.
    EXPECT_EQ(Animator::StringToHash(""), static_cast<int>(2166136261u));
}

TEST_F(AnimatorTest, PlayTakesEffectAtTheNextAdvanceAndTimeFollowsTheFrames) {
    ExpectState(Idle, 0.0f);  // enabled: the default state, at time 0
    Step(0.05);
    ExpectState(Idle, 0.05f);

    animator->Play(Show);
    ExpectState(Idle, 0.05f);  // still the previous state until the animator advances
    // The whole step counts towards Show and none of it towards Idle, so a requested state begins
    // at the start of the advance that picks it up.
    Step(0.05);
    ExpectState(Show, 0.05f / 0.3f);
    // Five more steps bring the total to 0.05 + 0.25 = 0.3 s, exactly the length of Show.
    StepFrames(5, 0.05);
    ExpectState(Show, 1.0f);
    StepFrames(2, 0.05);
    ExpectState(Show, 0.4f / 0.3f);  // a clip that does not loop keeps counting

    animator->Play(Show);  // playing the current state restarts it
    // The speed multiplies the frame's time: one 0.05 s step moves the restarted state by 0.1 s.
    animator->SetSpeed(2.0f);
    Step(0.05);
    ExpectState(Show, 0.1f / 0.3f);

    // Frames still run at time scale 0, but they carry no game time, so the state stays where it
    // was.
    engine::Time::SetTimeScale(0.0f);
    StepFrames(3, 0.05);
    ExpectState(Show, 0.1f / 0.3f);
    // Time scale and speed combine: 0.05 s * 0.5 * 2 adds 0.05 s, taking the state from 0.1 s to
    // 0.15 s.
    engine::Time::SetTimeScale(0.5f);
    Step(0.05);
    ExpectState(Show, 0.15f / 0.3f);
}

TEST_F(AnimatorTest, PlayInsideAFrameShowsInLateUpdateOfThatFrame) {
    // The order a panel relies on: Play in an update, the routines of that frame still
    // read the old state, LateUpdate already reads the new one.
    auto& probe = panel->AddComponent<testing_support::Probe>();
    int inUpdate = 0, inLateUpdate = 0;
    float lateTime = -1.0f;
    // This frame runs before the actions are set and puts Idle at 0.02 s. The late reading below
    // is therefore known to come from the next frame alone: 0.03 / 0.3 = 0.1.
    Step(0.02);
    probe.actions["OnUpdate"] = [&](testing_support::Probe&) {
        animator->Play(Show);
        inUpdate = animator->GetCurrentAnimatorStateInfo().shortNameHash;
    };
    probe.actions["OnLateUpdate"] = [&](testing_support::Probe&) {
        inLateUpdate = animator->GetCurrentAnimatorStateInfo().shortNameHash;
        lateTime = animator->GetCurrentAnimatorStateInfo().normalizedTime;
    };
    Step(0.03);
    EXPECT_EQ(inUpdate, Idle);
    EXPECT_EQ(inLateUpdate, Show);
    EXPECT_NEAR(lateTime, 0.1f, 1e-5f);
}

TEST_F(AnimatorTest, ActivatingAgainRestartsTheDefaultStateButKeepsTheSpeed) {
    animator->SetSpeed(3.0f);
    animator->Play(Show);
    StepFrames(4, 0.05);
    // Switching the panel off drops the playing state, and the two frames that pass meanwhile add
    // no time. After it is switched on again, one 0.05 s step at the kept speed of 3 gives 0.15 of
    // the 1 s Idle.
    panel->SetActive(false);
    StepFrames(2, 0.05);
    panel->SetActive(true);
    ExpectState(Idle, 0.0f);
    Step(0.05);
    ExpectState(Idle, 0.15f);
}

TEST_F(AnimatorTest, AStateThatIsMissingIsAWarningAndChangesNothing) {
    Step(0.1);
    // Play also takes a name. As no state matches, Idle is neither stopped nor restarted: its two
    // steps of 0.1 s add up to 0.2.
    animator->Play("Hide");
    Step(0.1);
    ExpectState(Idle, 0.2f);
    EXPECT_TRUE(Logged("has no state with hash", engine::LogLevel::Warning));
    EXPECT_EQ(ErrorCount(), 0u);
    // Layer 0 is the one the animator has; asking for another index throws instead of returning an
    // empty info.
    EXPECT_THROW(animator->GetCurrentAnimatorStateInfo(1), engine::ArgumentOutOfRangeError);
}

// ---- Clips as content

class AnimatorClipTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The process id keeps test processes that run at the same time from writing to, or
        // deleting, each other's folder.
        folder = std::filesystem::temp_directory_path() / ("ui_clips_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "resources" / "ui");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a test loads it as "ui/PanelShow". Its alpha curve ends at 0.25 s,
        // halfway through the clip, which lets the tests see one curve hold its last key while the
        // others still move.
        std::ofstream(folder / "resources" / "ui" / "PanelShow.json") << R"({
            "type": "AnimationClip", "length": 0.5,
            "curves": [
              { "path": "", "property": "scale", "keys": [ { "time": 0, "value": 0.5 }, { "time": 0.5, "value": 1 } ] },
              { "path": "Frame", "property": "alpha", "keys": [ { "time": 0, "value": 0 }, { "time": 0.25, "value": 1 } ] },
              { "path": "Frame/Title", "property": "position", "interpolation": "smooth",
                "keys": [ { "time": 0, "value": [0, -100] }, { "time": 0.5, "value": [0, 0] } ] } ] })";
        // The content folder is a setting shared by the whole process, so the old value is kept
        // for TearDown to put back.
        previousContent = engine::Resources::ContentFolder();
        engine::Resources::SetContentFolder(folder);
    }
    void TearDown() override {
        // The base fixture goes first, while the content folder still exists; then the old folder
        // is restored, and the temporary one is deleted once nothing points to it.
        HeadlessTest::TearDown();
        engine::Resources::SetContentFolder(previousContent);
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder, previousContent;
};

TEST_F(AnimatorClipTest, AClipPosesScaleAlphaAndPositionAndHoldsItsEnd) {
    auto& canvas = testing_support::MakeCanvas();
    auto& panel = testing_support::MakeWidget("Panel", canvas, {0.5f, 0.5f}, {600, 400});
    // Curve paths are object names counted from the animator's own object: "" is the panel,
    // "Frame" this child and "Frame/Title" the grandchild. Renaming or moving a widget here would
    // detach its curve.
    auto& frame = testing_support::MakeWidget("Frame", panel, {0.5f, 0.5f}, {600, 400});
    auto& group = frame.AddComponent<engine::CanvasGroup>();
    auto& title = testing_support::MakeWidget("Title", frame, {0.5f, 1.0f}, {500, 100}, {0, -100});
    auto& titleRect = static_cast<engine::RectTransform&>(title.GetTransform());

    panel.SetActive(false);
    auto& animator = panel.AddComponent<Animator>();
    engine::FieldReader reader("test scene");
    // Show gives no length, so it takes the clip's 0.5 s; the normalized time of 2 after one
    // second, checked below, depends on that. Pulse carries its curves inline and scales x and y
    // by different amounts, so a mix-up of the axes would be noticed.
    engine::FieldsOf<Animator>().Read(engine::ParseJson(R"({ "states": [
        { "name": "Hidden", "length": 1 },
        { "name": "Show", "clip": { "asset": "ui/PanelShow" } },
        { "name": "Pulse", "loop": true, "length": 1,
          "curves": [ { "path": "", "property": "scale", "keys": [ { "time": 0, "value": [1, 1] }, { "time": 1, "value": [2, 3] } ] } ] } ] })",
                                                         "test scene"),
                                      animator, reader);
    panel.SetActive(true);
    animator.Play("Show");

    // At 0.1 s the scale is a fifth of the way from 0.5 to 1, which is 0.6, and alpha is 0.1 /
    // 0.25 = 0.4. The smooth position has covered 0.104 of its 100 units, so y is -89.6.
    Step(0.1);
    EXPECT_NEAR(panel.GetTransform().LocalScale().x, 0.6f, 1e-5f);
    EXPECT_NEAR(group.Alpha(), 0.4f, 1e-5f);
    EXPECT_NEAR(titleRect.AnchoredPosition().y, -100.0f + 100.0f * (0.04f * 3 - 0.008f * 2), 1e-3f);  // smoothstep(0.2)
    // At 0.25 s, halfway, linear scale gives 0.75 and the smooth curve also passes through its
    // midpoint, -50. Alpha has just reached its last key.
    Step(0.15);
    EXPECT_NEAR(panel.GetTransform().LocalScale().y, 0.75f, 1e-5f);
    EXPECT_NEAR(group.Alpha(), 1.0f, 1e-5f);
    EXPECT_NEAR(titleRect.AnchoredPosition().y, -50.0f, 1e-3f);
    // One second in total is twice the clip's length: the pose stays at the last keys while
    // normalized time counts on to 2.
    StepFrames(3, 0.25);
    EXPECT_EQ(panel.GetTransform().LocalScale(), engine::Vector3(1.0f));
    EXPECT_NEAR(titleRect.AnchoredPosition().y, 0.0f, 1e-5f);
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo().normalizedTime, 2.0f, 1e-5f);

    animator.Play("Pulse");
    // The pose wraps to 0.25 s into the loop, so x is 1 + 0.25 * 1 and y is 1 + 0.25 * 2, but
    // normalized time keeps the full 1.25.
    StepFrames(5, 0.25);  // 1.25 s of a 1 s loop
    EXPECT_NEAR(panel.GetTransform().LocalScale().x, 1.25f, 1e-5f);
    EXPECT_NEAR(panel.GetTransform().LocalScale().y, 1.5f, 1e-5f);
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo().normalizedTime, 1.25f, 1e-5f);
}

TEST_F(AnimatorClipTest, ACurveForAnObjectThatIsNotThereIsAWarning) {
    auto& canvas = testing_support::MakeCanvas();
    auto& panel = testing_support::MakeWidget("Panel", canvas, {0.5f, 0.5f}, {600, 400});
    auto& animator = panel.AddComponent<Animator>();
    AnimatorState state;
    state.name = "Show";
    // The same clip is attached from code here, to a panel without a Frame child. Two of its three
    // curves have no target, while the scale curve still gives 0.6 at 0.1 s.
    state.clip = engine::Ref<engine::AnimationClip>(engine::Resources::Load<engine::AnimationClip>("ui/PanelShow"));
    animator.AddState(state);
    animator.Play("Show");
    Step(0.1);
    EXPECT_TRUE(Logged("animates 'Frame', which is not below it", engine::LogLevel::Warning));
    EXPECT_NEAR(panel.GetTransform().LocalScale().x, 0.6f, 1e-5f) << "the curves that can play still do";
}

// A screen that fades out can let clicks through to what is behind it from a key on.
TEST_F(AnimatorClipTest, AClipSwitchesWhetherAPanelStopsClicks) {
    auto& canvas = testing_support::MakeCanvas();
    auto& play = testing_support::MakeWidget("Play", canvas, {0.5f, 0.5f}, {400, 200});
    play.AddComponent<engine::Image>();
    play.AddComponent<engine::Button>();
    // Created after Play, the cover lies on top of it, and its image takes the hit. It has no
    // click handler, so while it blocks, the click target is null.
    auto& cover = testing_support::MakeWidget("Cover", canvas, {0.5f, 0.5f}, {1080, 1920});
    cover.AddComponent<engine::Image>();
    auto& group = cover.AddComponent<engine::CanvasGroup>();
    testing_support::MakeWidget("Bare", cover, {0.5f, 0.5f}, {10, 10});  // no canvas group

    auto& animator = cover.AddComponent<Animator>();
    engine::FieldReader reader("test scene");
    // A step curve holds a key's value until the next key, so Hide blocks clicks up to 0.2 s and
    // lets them through from there on. Show sets the flag back to 1 from its first moment.
    engine::FieldsOf<Animator>().Read(engine::ParseJson(R"({ "states": [
        { "name": "Show", "length": 0.1,
          "curves": [ { "path": "", "property": "blocksRaycasts", "interpolation": "step", "keys": [ { "time": 0, "value": 1 } ] } ] },
        { "name": "Hide", "length": 0.5,
          "curves": [ { "path": "", "property": "blocksRaycasts", "interpolation": "step",
                        "keys": [ { "time": 0, "value": 1 }, { "time": 0.2, "value": 0 } ] },
                      { "path": "Bare", "property": "blocksRaycasts", "keys": [ { "time": 0, "value": 0 } ] } ] } ] })",
                                                         "test scene"),
                                      animator, reader);
    const engine::Vector2 centre = testing_support::ScreenCentreOf(play);
    animator.Play("Hide");
    Step(0.1);
    EXPECT_EQ(engine::EventSystem::ClickTargetAt(centre), nullptr) << "the cover still stops the click";
    // Now at 0.25 s, past the key at 0.2 s. The group stops blocking and the same point reaches
    // the button behind the cover.
    Step(0.15);
    EXPECT_FALSE(group.BlocksRaycasts());
    EXPECT_EQ(engine::EventSystem::ClickTargetAt(centre), &play);
    animator.Play("Show");
    Step(0.05);
    EXPECT_TRUE(group.BlocksRaycasts());
    EXPECT_EQ(engine::EventSystem::ClickTargetAt(centre), nullptr);
    EXPECT_TRUE(Logged("animates whether 'Bare' blocks clicks, which has no canvas group", engine::LogLevel::Warning));
}

}  // namespace
