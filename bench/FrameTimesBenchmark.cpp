// Every frame of the first five minutes of a headless run of the real main scene, from
// the play button on (the ball given lives enough never to die), with the settings stored
// in a real file as the program stores them: the median, the 99th and 99.9th percentiles
// and the slowest frame in microseconds, and how many frames took more than 2 ms. In these
// minutes each of the tube's backgrounds comes into use and the store is written to as
// coins are picked up.

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/GameBench.h"
#include "platform/storage/StoredSettings.h"
#include "tests/support/TempFolder.h"

namespace {

void MainSceneRunFrameTimes(benchmark::State& state) {
    testing_support::TempFolder data;
    auto engine = bench::OpenGame(state, false);
    engine::StoredSettings::Open(data.Path());
    if (!bench::StartEndlessRun(*engine, 0.0)) return state.SkipWithError("the run did not start");
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        engine->RunFrame(bench::FrameTime);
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
