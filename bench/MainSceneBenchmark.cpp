// The real main scene in a run: content/ as shipped, set up as the program sets it up, the
// ball rolling on its own (it is given lives enough never to die, so the run is steady)
// from the menu's play button on. Frames are headless (simulation only) or drawn with
// OpenGL on SDL's offscreen driver at 540 x 960, each waited for. A third benchmark
// counts the heap allocations of frames in which the streamer adds no tile. A fourth times
// every frame of the first five minutes of a headless run, with the settings stored in a
// real file as in the program, for the slowest frames.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/GameSetup.h"
#include "level/LevelCreator.h"
#include "platform/app/BuildSettings.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/loop/Engine.h"
#include "platform/loop/HeadlessBackend.h"
#include "platform/loop/WindowBackend.h"
#include "platform/render/RenderModule.h"
#include "platform/resources/Resources.h"
#include "platform/storage/StoredSettings.h"
#include "run/LevelManager.h"
#include "run/Player.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TempFolder.h"
#include "ui/MenuPanel.h"

namespace {

constexpr double FrameTime = 1.0 / 60.0;

// With `dataFolder` the settings are stored there, else they stay in memory.
std::unique_ptr<engine::Engine> OpenGame(benchmark::State& state, bool window, const std::filesystem::path& dataFolder = {}) {
    engine::Log::SetConsoleOutput(false);
    engine::Random::Seed(7);
    engine::StoredSettings::Close();
    if (!dataFolder.empty()) engine::StoredSettings::Open(dataFolder);
    engine::Resources::SetContentFolder(TUBE_RUNNER_CONTENT_DIR);
    engine::BuildSettings::SetCurrent(engine::BuildSettings::Read(engine::BuildSettings::FileIn(TUBE_RUNNER_CONTENT_DIR)));
    std::unique_ptr<engine::Backend> backend;
    if (window) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::WindowBackend::Settings settings;
        settings.vsync = false;
        settings.fixedFrameTime = FrameTime;
        try {
            backend = std::make_unique<engine::WindowBackend>(settings);
        } catch (const engine::DisplayError& error) {
            state.SkipWithError(error.what());
            return nullptr;
        }
    } else {
        engine::HeadlessBackend::Settings settings;
        settings.frameTime = FrameTime;
        backend = std::make_unique<engine::HeadlessBackend>(settings);
    }
    auto engine = std::make_unique<engine::Engine>(std::move(backend));
    app::InstallGameModules(*engine, !window);
    app::LoadFirstScene();
    return engine;
}

// Runs the loader and the menu, then starts a run whose ball never dies, and runs it
// for `seconds` so that the tube is streaming and every texture is in use.
bool StartRun(engine::Engine& engine, double seconds) {
    for (int frame = 0; frame < 600 && !Game::LevelManager::Instance(); ++frame) engine.RunFrame(FrameTime);
    Game::LevelManager* level = Game::LevelManager::Instance();
    if (!level) return false;
    for (int frame = 0; frame < 120; ++frame) engine.RunFrame(FrameTime);
    level->Player()->Lives = 1 << 30;
    level->StartTheGame();
    for (int frame = 0; frame < static_cast<int>(seconds / FrameTime); ++frame) engine.RunFrame(FrameTime);
    return level->CurrentState() == Game::LevelManager::State::Playing;
}

void MainSceneRunHeadless(benchmark::State& state) {
    auto engine = OpenGame(state, false);
    if (!StartRun(*engine, 10.0)) return state.SkipWithError("the run did not start");
    for (auto _ : state) engine->RunFrame(FrameTime);
    state.counters["score"] = Game::LevelManager::Instance()->Score();
}
BENCHMARK(MainSceneRunHeadless)->Unit(benchmark::kMicrosecond);

void MainSceneRunDrawn(benchmark::State& state) {
    auto engine = OpenGame(state, true);
    if (!engine) return;
    if (!StartRun(*engine, 10.0)) return state.SkipWithError("the run did not start");
    engine::RenderModule& rendering = *engine::RenderModule::Current();
    for (auto _ : state) {
        engine->RunFrame(FrameTime);
        rendering.WaitForGpu();
    }
    state.counters["triangles"] = rendering.LastFrameStats().triangles;
    state.counters["draws"] = rendering.LastFrameStats().drawCalls;
}
BENCHMARK(MainSceneRunDrawn)->Unit(benchmark::kMillisecond);

// Allocations of steady frames, in which the streamer adds no tile and no point is scored
// (a point clones its "+1" label): the median over the frames (target 0), the largest,
// and the share of them that allocated at all.
void MainSceneSteadyFrameAllocations(benchmark::State& state) {
    auto engine = OpenGame(state, false);
    if (!StartRun(*engine, 10.0)) return state.SkipWithError("the run did not start");
    auto* creator = engine::SceneObject::FindObjectOfType<LevelCreator>();
    Game::LevelManager* level = Game::LevelManager::Instance();
    std::vector<long> counts;
    for (auto _ : state) {
        const std::size_t tilesBefore = creator->LevelMap().size();
        const int scoreBefore = level->Score();
        testing_support::StartCountingAllocations();
        engine->RunFrame(FrameTime);
        const long allocations = testing_support::StopCountingAllocations();
        if (creator->LevelMap().size() == tilesBefore && level->Score() == scoreBefore) counts.push_back(allocations);
    }
    if (counts.empty()) return;
    std::sort(counts.begin(), counts.end());
    state.counters["median"] = static_cast<double>(counts[counts.size() / 2]);
    state.counters["most"] = static_cast<double>(counts.back());
    const auto allocating = std::count_if(counts.begin(), counts.end(), [](long n) { return n > 0; });
    state.counters["frames_allocating_%"] = 100.0 * static_cast<double>(allocating) / static_cast<double>(counts.size());
}
BENCHMARK(MainSceneSteadyFrameAllocations)->Iterations(3000);

// Every frame of a headless run from the play button on, five minutes of game time: the
// median, the 99th and 99.9th percentiles and the slowest frame in microseconds, and how
// many frames took more than 2 ms (each background texture comes into use in these
// minutes, and the store is written to as coins are picked up).
void MainSceneRunFrameTimes(benchmark::State& state) {
    testing_support::TempFolder data;
    auto engine = OpenGame(state, false, data.Path());
    if (!StartRun(*engine, 0.0)) return state.SkipWithError("the run did not start");
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        engine->RunFrame(FrameTime);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
    }
    engine.reset();
    engine::StoredSettings::Close();
    const auto over = std::count_if(micros.begin(), micros.end(), [](double us) { return us > 2000.0; });
    std::sort(micros.begin(), micros.end());
    auto at = [&](double share) { return micros[static_cast<std::size_t>(share * static_cast<double>(micros.size() - 1))]; };
    state.counters["p50_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["p999_us"] = at(0.999);
    state.counters["max_us"] = micros.back();
    state.counters["over_2ms"] = static_cast<double>(over);
}
BENCHMARK(MainSceneRunFrameTimes)->Iterations(18000)->Unit(benchmark::kMicrosecond);

}  // namespace
