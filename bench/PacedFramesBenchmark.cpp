// Frames paced at 60 a second in a window (SDL's offscreen driver) with next to nothing
// to draw: what the frame thread's CPU costs while the game waits for its next frame, the
// battery's part on a laptop. Counters: `cpu_ms` the frame thread's CPU time per frame (the
// drawing and the wait), `period_ms` the median time from the start of one frame to the
// next, and `longest_ms` the longest of them.

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/WindowBackend.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderModule.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiModule.h"

namespace {

double ThreadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void PacedIdleFrames(benchmark::State& state) {
    engine::Log::SetConsoleOutput(false);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::WindowBackend::Settings settings;
    settings.vsync = false;  // the pacing's own wait, as where the display has no vsync
    std::unique_ptr<engine::Engine> engine;
    try {
        engine = std::make_unique<engine::Engine>(std::make_unique<engine::WindowBackend>(settings));
    } catch (const engine::DisplayError& error) {
        return state.SkipWithError(error.what());
    }
    engine::InstallUi(*engine);
    engine::InstallRendering(*engine);
    engine::SceneObject::Create("Camera").AddComponent<engine::Camera>();
    engine::Application::SetTargetFrameRate(60);
    for (int frame = 0; frame < 10; ++frame) engine->RunFrame();  // shaders compiled, the beat set

    constexpr int Frames = 120;
    std::vector<double> starts;
    starts.reserve(Frames + 1);
    double cpu = 0.0;
    for (auto _ : state) {
        starts.clear();
        const double cpuBefore = ThreadCpuMilliseconds();
        for (int frame = 0; frame <= Frames; ++frame) {
            starts.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count());
            engine->RunFrame();
        }
        cpu += (ThreadCpuMilliseconds() - cpuBefore) / (Frames + 1);
    }
    std::vector<double> periods;
    for (std::size_t i = 1; i < starts.size(); ++i) periods.push_back(starts[i] - starts[i - 1]);
    std::sort(periods.begin(), periods.end());
    state.counters["cpu_ms"] = cpu / static_cast<double>(state.iterations());
    state.counters["period_ms"] = periods[periods.size() / 2];
    state.counters["longest_ms"] = periods.back();
    engine::Application::SetTargetFrameRate(-1);
}
BENCHMARK(PacedIdleFrames)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
