// The tube's streaming over a long run: frames at minute 1 and at hour 1 of a run whose
// ball never dies (headless), those that add a tile and the others, and how much the
// scene holds then. None of it may grow with the length of the run.

#include <chrono>

#include "bench/GameBench.h"
#include "level/LevelCreator.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "run/LevelManager.h"
#include "run/Player.h"

namespace {

std::size_t ObjectCount() {
    std::size_t count = 0;
    for (engine::Scene* scene : engine::Scenes::AllWithPersistent())
        for (engine::SceneObject* root : scene->Roots()) count += root->GetComponentsInChildren<engine::Transform>(true).size();
    return count;
}

void StreamingAt(benchmark::State& state, double seconds) {
    auto engine = bench::OpenGame(state, false);
    if (!bench::StartEndlessRun(*engine, seconds)) return state.SkipWithError("the run did not start");
    auto* creator = engine::SceneObject::FindObjectOfType<LevelCreator>();
    double streaming = 0.0, other = 0.0;
    long streamingFrames = 0, otherFrames = 0;
    for (auto _ : state) {
        const std::size_t before = creator->LevelMap().size();
        const auto start = std::chrono::steady_clock::now();
        engine->RunFrame(bench::FrameTime);
        const double took = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(took / 1e6);
        if (creator->LevelMap().size() != before) {
            streaming += took;
            ++streamingFrames;
        } else {
            other += took;
            ++otherFrames;
        }
    }
    state.counters["tile_frame_us"] = streamingFrames ? streaming / static_cast<double>(streamingFrames) : 0.0;
    state.counters["other_frame_us"] = otherFrames ? other / static_cast<double>(otherFrames) : 0.0;
    state.counters["tiles_live"] = static_cast<double>(creator->Tiles().size());
    state.counters["objects"] = static_cast<double>(ObjectCount());
    state.counters["z"] = Game::LevelManager::Instance()->Player()->GetTransform().Position().z;
}

void StreamingAtMinute1(benchmark::State& state) { StreamingAt(state, 60.0); }
void StreamingAtHour1(benchmark::State& state) { StreamingAt(state, 3600.0); }
BENCHMARK(StreamingAtMinute1)->Iterations(3000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(StreamingAtHour1)->Iterations(3000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
