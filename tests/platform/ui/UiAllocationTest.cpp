// Frames over a settled screen allocate nothing: layout, drawing, animation and the
// debug overlay reuse what they built, and texts are laid out again only when they change.

#include <gtest/gtest.h>

#include "platform/scene/Behaviour.h"
#include "platform/time/Time.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/DebugGui.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/UiScene.h"

namespace {

// Drains a bar and shows a fixed overlay, as the game-over panel and a debug panel do.
class Drain : public engine::Behaviour {
public:
    // OnUpdate reads through this pointer, so it has to be set before the first frame runs.
    engine::Image* bar = nullptr;
    float value = 0.0f;

protected:
    // The amount falls from 1.0, when the frame count is a multiple of 100, to 0.01 at remainder
    // 99 and then jumps back, so the bar has a different fill to draw in each frame.
    void OnUpdate() override { bar->SetFillAmount(1.0f - static_cast<float>(engine::Time::FrameCount() % 100) / 100.0f); }
    void OnDebugGui(engine::DebugGui& gui) override {
        gui.Label({10, 10, 200, 40}, "debug", {35, engine::Color::White()});
        gui.BeginRow();
        gui.Label("value", 100);
        // The result is stored and passed in again on the next call, because the overlay is
        // described afresh each time.
        value = gui.HorizontalSlider(value, 0, 1);
        gui.EndRow();
    }
};

class UiAllocationTest : public testing_support::HeadlessTest {};

TEST_F(UiAllocationTest, SteadyFramesOfAScreenAllocateNothing) {
    auto& canvas = testing_support::MakeCanvas();
    auto& panel = testing_support::MakeWidget("Panel", canvas, {0.5f, 0.5f}, {1000, 1600});
    panel.AddComponent<engine::Image>();
    auto& animator = panel.AddComponent<engine::Animator>();
    engine::AnimatorState pulse;
    pulse.name = "Pulse";
    pulse.loop = true;
    pulse.length = 1.0f;
    engine::AnimationCurve scale;
    scale.property = "scale";
    // With the loop flag and a length of one second, the curve from 1.0 to 1.2 still has to be
    // evaluated throughout the counted frames.
    scale.keys = {{0.0f, {{1.0f, 0, 0}, 1}}, {1.0f, {{1.2f, 0, 0}, 1}}};
    pulse.curves.push_back(scale);
    animator.AddState(pulse);

    auto& grid = testing_support::MakeWidget("Grid", panel, {0.5f, 0.5f}, {1000, 1200});
    grid.AddComponent<engine::GridLayoutGroup>().SetConstraint(engine::GridConstraint::FixedColumnCount);
    for (int i = 0; i < 20; ++i) {
        auto& tile = testing_support::MakeWidget("Tile", grid, {0.5f, 0.5f}, {100, 100});
        tile.AddComponent<engine::Image>();
        tile.AddComponent<engine::Button>();
        auto& label = testing_support::MakeWidget("Label", tile, {0.5f, 0.5f}, {100, 100});
        // These strings are built before counting starts and stay unchanged afterwards, so they
        // add nothing to the count.
        label.AddComponent<engine::Text>().SetText("Skin " + std::to_string(i));
    }
    auto& bar = testing_support::MakeWidget("Bar", panel, {0.5f, 0.0f}, {800, 40}, {0, 60});
    auto& drain = bar.AddComponent<Drain>();
    drain.bar = &bar.AddComponent<engine::Image>();
    drain.bar->SetType(engine::ImageType::Filled);
    // The first frames build the layouts, glyphs and buffers that later ones reuse. Counting from
    // the first frame would include that one-time work.
    StepFrames(5);

    testing_support::StartCountingAllocations();
    StepFrames(100);
    EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
}

}  // namespace
