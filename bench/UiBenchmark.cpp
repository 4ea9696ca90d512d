// Frames over a screen of widgets: layout, drawing into the UI draw list, with texts
// that stay the same and texts that change every frame. Headless the UI builds no draw
// list; the Drawn variants build it every frame as a window does (no GPU needed).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/HeadlessBackend.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"

namespace {

// Times whole engine frames over a generated widget tree. Each benchmark body builds its own
// headless engine, installs the UI, fills the screen, runs one untimed frame and then times one
// RunFrame per iteration. One body leaves the labels alone and the other rewrites them before each
// frame, so the gap between the two is the cost of changing text. Thin wrappers fix the `drawn`
// flag, because the registered functions take only the state.
engine::SceneObject& Widget(const char* name, engine::SceneObject& parent, engine::Vector2 size) {
    auto& object = engine::SceneObject::CreateWith<engine::RectTransform>(name, &parent.GetTransform());
    // The unchecked cast holds because the object was just created with a RectTransform as its
    // transform.
    static_cast<engine::RectTransform&>(object.GetTransform()).SetSizeDelta(size);
    return object;
}

// A shop-like screen: a background and a grid of `tiles` buttons, each with a label.
std::vector<engine::Text*> BuildScreen(int tiles) {
    auto& canvas = engine::SceneObject::CreateWith<engine::RectTransform>("Canvas");
    canvas.AddComponent<engine::CanvasScaler>();
    canvas.AddComponent<engine::Canvas>();
    auto& panel = Widget("Panel", canvas, {1000, 1800});
    panel.AddComponent<engine::Image>();
    auto& grid = panel.AddComponent<engine::GridLayoutGroup>();
    grid.SetCellSize({220, 220});
    grid.SetConstraint(engine::GridConstraint::FixedColumnCount);
    // Four 220-wide cells take 880 of the panel's 1000 before any spacing. Rows grow with the tile
    // count: 20 tiles make 5 rows, 500 make 125, far taller than the panel's 1800.
    grid.SetConstraintCount(4);
    std::vector<engine::Text*> labels;
    for (int i = 0; i < tiles; ++i) {
        auto& tile = Widget("Tile", panel, {220, 220});
        tile.AddComponent<engine::Image>();
        tile.AddComponent<engine::Button>();
        auto& text = Widget("Price", tile, {200, 60}).AddComponent<engine::Text>();
        text.SetText("Price " + std::to_string(100 * i));
        // The pointers don't own the labels, so they are valid only while the tiles exist.
        labels.push_back(&text);
    }
    return labels;
}

void UiFrames(benchmark::State& state, bool drawn) {
    engine::Log::SetConsoleOutput(false);
    engine::Engine engine(std::make_unique<engine::HeadlessBackend>());
    engine::InstallUi(engine).SetKeepDrawing(drawn);
    BuildScreen(static_cast<int>(state.range(0)));
    // Runs outside the timed loop so that first-frame work on the new widgets isn't counted.
    engine.RunFrame();
    for (auto _ : state) engine.RunFrame();
    // One item is one tile in one frame, so rates compare across sizes: 1000 iterations at 100
    // tiles count as 100000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
void UiFramesHeadless(benchmark::State& state) { UiFrames(state, false); }
void UiFramesDrawn(benchmark::State& state) { UiFrames(state, true); }
// Reported without the wrapper's suffix, as UiFrames/20 and so on.
BENCHMARK(UiFramesHeadless)->Name("UiFrames")->Arg(20)->Arg(100)->Arg(500);
BENCHMARK(UiFramesDrawn)->Arg(20)->Arg(100)->Arg(500);

void UiFramesWithChangingTexts(benchmark::State& state, bool drawn) {
    engine::Log::SetConsoleOutput(false);
    engine::Engine engine(std::make_unique<engine::HeadlessBackend>());
    engine::InstallUi(engine).SetKeepDrawing(drawn);
    std::vector<engine::Text*> labels = BuildScreen(static_cast<int>(state.range(0)));
    engine.RunFrame();
    int frame = 0;
    for (auto _ : state) {
        // Counting up gives every label a string that differs from its last one: "Price 0" becomes
        // "1", then "2". Building and setting these strings is part of the measured time.
        ++frame;
        for (engine::Text* label : labels) label->SetText(std::to_string(frame));
        engine.RunFrame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
void UiFramesWithChangingTextsHeadless(benchmark::State& state) { UiFramesWithChangingTexts(state, false); }
void UiFramesDrawnWithChangingTexts(benchmark::State& state) { UiFramesWithChangingTexts(state, true); }
BENCHMARK(UiFramesWithChangingTextsHeadless)->Name("UiFramesWithChangingTexts")->Arg(20)->Arg(100);
BENCHMARK(UiFramesDrawnWithChangingTexts)->Arg(20)->Arg(100);

}  // namespace
