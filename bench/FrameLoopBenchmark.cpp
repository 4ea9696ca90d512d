// Throughput of the frame loop: empty frames, and frames over many live behaviours.

#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/Heap.h"
#include "platform/loop/Engine.h"
#include "platform/loop/HeadlessBackend.h"
#include "platform/scene/Behaviour.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"

namespace {

class Spinner : public engine::Behaviour {
protected:
    void OnUpdate() override { GetTransform().Rotate(engine::Vector3(0, 0, 1), 1.0f); }
};

void EmptyFrames(benchmark::State& state) {
    engine::Log::SetConsoleOutput(false);
    engine::Engine engine(std::make_unique<engine::HeadlessBackend>());
    for (auto _ : state) engine.RunFrame();
}
BENCHMARK(EmptyFrames);

void FramesWithBehaviours(benchmark::State& state) {
    engine::Log::SetConsoleOutput(false);
    engine::Engine engine(std::make_unique<engine::HeadlessBackend>());
    for (int i = 0; i < state.range(0); ++i)
        engine::SceneObject::Create("Spinner").AddComponent<Spinner>();
    // Runs one frame untimed, so that first-frame work for the newly created behaviours stays out
    // of the measurement.
    engine.RunFrame();
    for (auto _ : state) engine.RunFrame();
    // Counts behaviour updates, not frames: 10 iterations with Arg 1000 make 10,000 items, so
    // items_per_second is comparable across the three sizes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FramesWithBehaviours)->Arg(100)->Arg(1000)->Arg(5000);

}  // namespace

// The heap policy is the program's (the game's start sets it), so the store's figures are
// the game's.
int main(int argc, char** argv) {
    engine::Heap::KeepSteady();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
