// A write to the stored settings as the game makes it on the frame thread (a coin picked
// up sets "COINS"): one committed SQLite transaction in WAL mode on a real file. Beside
// the mean that Google Benchmark reports, the counters give the 99th percentile and the
// slowest write, in microseconds: the writes in which the write-ahead log is folded into
// the database file, or the heap is trimmed, are the ones that show there. The second
// benchmark writes with the real main scene loaded, so that the heap looks as it does
// in a run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "app/GameSetup.h"
#include "platform/app/BuildSettings.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/HeadlessBackend.h"
#include "platform/resources/Resources.h"
#include "platform/storage/StoredSettings.h"
#include "tests/support/TempFolder.h"

namespace {

void TimeWrites(benchmark::State& state) {
    std::vector<double> micros;
    micros.reserve(1 << 16);
    int value = 0;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        engine::StoredSettings::SetInt("COINS", ++value);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
    }
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["max_us"] = micros.back();
}

void StoreWrite(benchmark::State& state) {
    engine::Log::SetConsoleOutput(false);
    testing_support::TempFolder folder;
    engine::StoredSettings::Open(folder.Path());
    TimeWrites(state);
    engine::StoredSettings::Close();
}
BENCHMARK(StoreWrite)->Iterations(20000)->Unit(benchmark::kMicrosecond);

void StoreWriteInGame(benchmark::State& state) {
    engine::Log::SetConsoleOutput(false);
    testing_support::TempFolder folder;
    engine::StoredSettings::Open(folder.Path());
    engine::Resources::SetContentFolder(TUBE_RUNNER_CONTENT_DIR);
    engine::BuildSettings::SetCurrent(engine::BuildSettings::Read(engine::BuildSettings::FileIn(TUBE_RUNNER_CONTENT_DIR)));
    {
        engine::Engine engine(std::make_unique<engine::HeadlessBackend>());
        app::InstallGameModules(engine, true);
        app::LoadFirstScene();
        engine.RunFrames(120);  // the loader, then the main scene
        TimeWrites(state);
    }
    engine::StoredSettings::Close();
}
BENCHMARK(StoreWriteInGame)->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
