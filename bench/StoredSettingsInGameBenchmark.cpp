// A stored-settings write as in a run (StoredSettingsBenchmark.cpp has it in a process
// that holds nothing else): the real main scene running headless, one write in each
// frame (a coin picked up writes the balance), so that the heap looks as it does in a run
// and the log is folded in between writes as it is then. Only the writes are timed. The
// counters give the median, the 99th percentile and the slowest write, in microseconds: a
// write that folds the write-ahead log into the file, or trims the heap, shows in the
// last two.

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/GameBench.h"
#include "platform/storage/StoredSettings.h"
#include "tests/support/TempFolder.h"

namespace {

void StoredSettingsWriteInGame(benchmark::State& state) {
    testing_support::TempFolder data;
    auto engine = bench::OpenGame(state, false);
    engine::StoredSettings::Open(data.Path());
    if (!bench::StartEndlessRun(*engine, 1.0)) return state.SkipWithError("the run did not start");
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    int value = 0;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        engine::StoredSettings::SetInt("COINS_IN_BENCH", ++value);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
        state.PauseTiming();
        engine->RunFrame(bench::FrameTime);
        state.ResumeTiming();
    }
    engine.reset();
    engine::StoredSettings::Close();
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["max_us"] = micros.back();
}
BENCHMARK(StoredSettingsWriteInGame)->Iterations(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
