// The real main scene in a run: the ball rolling on its own (it is given lives enough
// never to die, so the run is steady) from the menu's play button on, headless
// (simulation only) or drawn with OpenGL on SDL's offscreen driver at 540 x 960, each
// frame waited for; and the heap allocations of frames in which the streamer adds no tile.
// The UI's share of a drawn frame: the same run headless with the UI's draw list built
// every frame as a window builds it, and the menu left alone in a window (nothing on it
// changes, so the frame thread's work is mostly the UI's and the check that nothing changed).

#include <algorithm>
#include <vector>

#include "bench/GameBench.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/UiModule.h"
#include "run/LevelManager.h"
#include "tests/support/AllocationCounter.h"

namespace {

using bench::FrameTime;

void MainSceneRunHeadless(benchmark::State& state) {
    auto engine = bench::OpenGame(state, false);
    if (!bench::StartEndlessRun(*engine, 10.0)) return state.SkipWithError("the run did not start");
    for (auto _ : state) engine->RunFrame(FrameTime);
    state.counters["score"] = Game::LevelManager::Instance()->Score();
}
BENCHMARK(MainSceneRunHeadless)->Unit(benchmark::kMicrosecond);

void MainSceneRunDrawn(benchmark::State& state) {
    auto engine = bench::OpenGame(state, true);
    if (!engine) return;
    if (!bench::StartEndlessRun(*engine, 10.0)) return state.SkipWithError("the run did not start");
    engine::RenderModule& rendering = *engine::RenderModule::Current();
    for (auto _ : state) {
        engine->RunFrame(FrameTime);
        rendering.WaitForGpu();
    }
    state.counters["triangles"] = rendering.LastFrameStats().triangles;
    state.counters["draws"] = rendering.LastFrameStats().drawCalls;
}
BENCHMARK(MainSceneRunDrawn)->Unit(benchmark::kMillisecond);

void MainSceneRunUiDrawList(benchmark::State& state) {
    auto engine = bench::OpenGame(state, false);
    if (!bench::StartEndlessRun(*engine, 10.0)) return state.SkipWithError("the run did not start");
    engine::UiModule::Current()->SetKeepDrawing(true);
    for (auto _ : state) engine->RunFrame(FrameTime);
    state.counters["ui_vertices"] = engine::UiModule::Current()->DrawList().VertexCount();
}
BENCHMARK(MainSceneRunUiDrawList)->Unit(benchmark::kMicrosecond);

void MainSceneMenuIdleDrawn(benchmark::State& state) {
    auto engine = bench::OpenGame(state, true);
    if (!engine) return;
    for (int frame = 0; frame < 600 && !Game::LevelManager::Instance(); ++frame) engine->RunFrame(FrameTime);
    if (!Game::LevelManager::Instance()) return state.SkipWithError("the menu did not open");
    for (int frame = 0; frame < 240; ++frame) engine->RunFrame(FrameTime);  // the panels settled
    engine::RenderModule& rendering = *engine::RenderModule::Current();
    int drawn = 0;
    for (auto _ : state) {
        engine->RunFrame(FrameTime);
        rendering.WaitForGpu();
        drawn += rendering.ShowsLastFrame() ? 0 : 1;
    }
    state.counters["frames_drawn_%"] = 100.0 * drawn / static_cast<double>(state.iterations());
}
BENCHMARK(MainSceneMenuIdleDrawn)->Unit(benchmark::kMicrosecond);

// Allocations of steady frames, in which the streamer adds no tile and no point is scored
// (a point clones its "+1" label): the median over the frames (target 0), the largest,
// and the share of them that allocated at all. With the bot steering (Arg 1) or without.
void MainSceneSteadyFrameAllocations(benchmark::State& state) {
    auto engine = bench::OpenGame(state, false);
    if (!bench::StartEndlessRun(*engine, 10.0)) return state.SkipWithError("the run did not start");
    if (state.range(0)) bench::AddAutoPlayer(*engine);
    std::vector<long> counts;
    bench::SteadyFrames steady;
    for (auto _ : state) {
        steady.Before();
        testing_support::StartCountingAllocations();
        engine->RunFrame(FrameTime);
        const long allocations = testing_support::StopCountingAllocations();
        if (steady.Steady()) counts.push_back(allocations);
    }
    if (counts.empty()) return;
    std::sort(counts.begin(), counts.end());
    state.counters["median"] = static_cast<double>(counts[counts.size() / 2]);
    state.counters["most"] = static_cast<double>(counts.back());
    const auto allocating = std::count_if(counts.begin(), counts.end(), [](long n) { return n > 0; });
    state.counters["frames_allocating_%"] = 100.0 * static_cast<double>(allocating) / static_cast<double>(counts.size());
}
BENCHMARK(MainSceneSteadyFrameAllocations)->ArgName("bot")->Arg(0)->Arg(1)->Iterations(3000);

}  // namespace
