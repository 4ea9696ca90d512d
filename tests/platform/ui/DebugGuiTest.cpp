// The debug overlay records what behaviours draw in OnDebugGui (labels with their rect,
// size and colour; sliders with their values; buttons), lays rows out, can be driven by
// tests, and draws as Dear ImGui windows when the overlay is on.

#include <gtest/gtest.h>

#include <string>

#include "platform/render/Screen.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/DebugGui.h"
#include "platform/ui/UiModule.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using engine::DebugGui;
using engine::Rect;

// The two overlays the game has: a frame counter and a panel of sliders.
class Overlay : public engine::Behaviour {
public:
    float offsetX = 5.0f, offsetY = -3.0f, cameraZ = -20.0f;

protected:
    void OnDebugGui(DebugGui& gui) override {
        gui.Label({10, 10, 200, 40}, "Frame :60", {35, engine::Color::White()});
        float width = static_cast<float>(engine::Screen::Width()), height = static_cast<float>(engine::Screen::Height());
        gui.BeginArea({5, 5, width - 10, height - 10});
        gui.BeginRow();
        gui.Label("xOffset", 100);
        offsetX = gui.HorizontalSlider(offsetX, -20, 20);
        if (gui.Button("0", 30)) offsetX = 0;
        gui.EndRow();
        gui.BeginRow();
        gui.Label("yOffset", 100);
        offsetY = gui.HorizontalSlider(offsetY, -20, 20);
        if (gui.Button("0", 30)) offsetY = 0;
        gui.EndRow();
        gui.BeginRow();
        gui.Label("Cam pos", 100);
        cameraZ = gui.HorizontalSlider(cameraZ, -40, 30);
        gui.EndRow();
        gui.EndArea();
    }
};

class DebugGuiTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Backend().SetScreenSize({540, 960});
        overlay = &engine::SceneObject::Create("Overlay").AddComponent<Overlay>();
        StepFrames(2);  // the overlay draws for started behaviours
    }
    DebugGui& Gui() { return engine::UiModule::Current()->Gui(); }
    Overlay* overlay = nullptr;
};

TEST_F(DebugGuiTest, RecordsLabelsWithTheirRectSizeAndColour) {
    const DebugGui::Entry* frame = Gui().FindLabel("Frame :60");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->rect, (Rect{10, 10, 200, 40}));
    EXPECT_EQ(frame->fontSize, 35.0f);
    EXPECT_EQ(frame->color, engine::Color::White());
    ASSERT_NE(Gui().FindLabel("Cam pos"), nullptr);
    EXPECT_EQ(Gui().FindLabel("Cam pos")->fontSize, DebugGui::DefaultFontSize);
}

TEST_F(DebugGuiTest, RowsRunDownTheAreaAndSlidersFillWhatTheirRowLeaves) {
    const DebugGui::Entry* first = Gui().FindLabel("xOffset");
    const DebugGui::Entry* slider = Gui().Slider(0);
    const DebugGui::Entry* third = Gui().FindLabel("Cam pos");
    ASSERT_TRUE(first && slider && third);
    // The area spans 5..535 x 5..955; rows start at its top.
    EXPECT_EQ(first->rect, (Rect{5, 955 - DebugGui::RowHeight, 100, DebugGui::RowHeight}));
    EXPECT_FLOAT_EQ(third->rect.y, 955 - 3 * DebugGui::RowHeight - 2 * DebugGui::Spacing);
    EXPECT_FLOAT_EQ(slider->rect.x, 5 + 100 + DebugGui::Spacing);
    // Leaving room for the 30-wide button at the row's end.
    EXPECT_FLOAT_EQ(slider->rect.x + slider->rect.width, 535 - 30 - DebugGui::Spacing);
    EXPECT_FLOAT_EQ(Gui().Slider(2)->rect.x + Gui().Slider(2)->rect.width, 535);
}

TEST_F(DebugGuiTest, SlidersReportTheirValuesAndTestsCanMoveThemAndPressButtons) {
    EXPECT_EQ(Gui().Slider(0)->value, 5.0f);
    EXPECT_EQ(Gui().Slider(0)->min, -20.0f);
    EXPECT_EQ(Gui().Slider(2)->max, 30.0f);

    Gui().ScriptSlider(1, 12.5f);
    Gui().ScriptSlider(2, 99.0f);  // beyond the range: clamped like a real slider
    Step();
    EXPECT_EQ(overlay->offsetY, 12.5f);
    EXPECT_EQ(overlay->cameraZ, 30.0f);
    EXPECT_EQ(Gui().Slider(1)->value, 12.5f);

    Gui().ScriptButtonPress("0");  // the first "0" button: the x offset's
    Step();
    EXPECT_EQ(overlay->offsetX, 0.0f);
    EXPECT_EQ(overlay->offsetY, 12.5f);
    EXPECT_TRUE(Gui().FindButton("0")->pressed);
    Step();
    EXPECT_FALSE(Gui().FindButton("0")->pressed) << "a scripted press lasts one frame";
}

TEST_F(DebugGuiTest, TheImGuiOverlayDrawsTheSameControlsAsWindows) {
    engine::UiModule::Current()->SetImGuiOverlay(true);
    Step();
    ASSERT_NE(engine::UiModule::Current()->OverlayDrawData(), nullptr);
    EXPECT_GT(engine::UiModule::Current()->OverlayVertexCount(), 0);
    EXPECT_EQ(engine::UiModule::Current()->OverlayDrawListCount(), 9);  // a window per control: 4 labels, 3 sliders, 2 buttons
    EXPECT_NE(Gui().FindLabel("Frame :60"), nullptr) << "the record is kept as well";
    engine::UiModule::Current()->SetImGuiOverlay(false);
    Step();
    EXPECT_EQ(engine::UiModule::Current()->OverlayDrawData(), nullptr);
}

}  // namespace
