// A stored-settings write as in a run (StoredSettingsBenchmark.cpp has it in a process
// that holds nothing else): the real main scene loaded, so that the heap looks as it does
// when a coin is picked up. The counters give the median, the 99th percentile and the
// slowest of the writes, in microseconds: a write that folds the write-ahead log into the
// file, or trims the heap, shows in the last two.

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

void StoredSettingsWriteInGame(benchmark::State& state) {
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
BENCHMARK(StoredSettingsWriteInGame)->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
