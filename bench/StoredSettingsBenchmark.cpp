// A stored-settings write as the game makes one (a coin picked up writes the balance): set
// one int in the SQLite store of a data folder on disk, committed before it returns. The
// median and the 99th percentile of single writes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/StoredSettings.h"
#include "tests/support/TempFolder.h"

namespace {

void StoredSettingsWrite(benchmark::State& state) {
    engine::Log::SetConsoleOutput(false);
    testing_support::TempFolder folder;
    engine::StoredSettings::Open(folder.Path());
    std::vector<double> writes;
    writes.reserve(static_cast<std::size_t>(state.max_iterations));
    int coins = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine::StoredSettings::SetInt("2c30dc1f-0c0e-4598-9c55-02699aed2aab", ++coins);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(took);
        writes.push_back(took * 1e6);
    }
    engine::StoredSettings::Close();
    std::sort(writes.begin(), writes.end());
    state.counters["median_us"] = writes[writes.size() / 2];
    state.counters["p99_us"] = writes[writes.size() * 99 / 100];
}
BENCHMARK(StoredSettingsWrite)->Iterations(5000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
