// From the start to the first menu frame that can take a click (the menu up and settled,
// the loading screen gone), headless and in a window drawn on SDL's offscreen driver with
// the real clock, as a player waits for it; and the peak resident memory of the program
// itself (the real tube-runner as a process of its own) in autoplay runs of a minute of
// game time headless and of half a minute in a window (on a fixed frame time, as fast as
// it draws).

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/GameBench.h"
#include "platform/storage/StoredSettings.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace {

void StartToMenu(benchmark::State& state, bool window) {
    long frames = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto engine = bench::OpenGame(state, window, true);
        if (!engine) return;
        for (frames = 0; frames < 3000 && !Bot::AutoPlayer::MenuTakesClicks(); ++frames) engine->RunFrame();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!Bot::AutoPlayer::MenuTakesClicks()) return state.SkipWithError("the menu never came up");
    }
    state.counters["frames"] = static_cast<double>(frames);
}
void StartToMenuHeadless(benchmark::State& state) { StartToMenu(state, false); }
void StartToMenuWindowed(benchmark::State& state) { StartToMenu(state, true); }
BENCHMARK(StartToMenuHeadless)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(StartToMenuWindowed)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// VmHWM of a running process, in kilobytes (0 when it has gone).
long HighWaterKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// Runs the program with `arguments` on a fresh data folder; its peak resident memory in MB.
double PeakResidentMegabytes(std::vector<std::string> arguments) {
    testing_support::TempFolder data;
    std::vector<std::string> words{TUBE_RUNNER_BINARY, "--autoplay", "--seed", "7", "--data-dir", data.Path().string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return -1.0;
    // The child's own high-water mark, read while it runs: the rusage of a child started
    // from this big process counts this one's memory too (it is carried across exec).
    long peak = 0;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        peak = std::max(peak, HighWaterKilobytes(pid));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
    return static_cast<double>(peak) / 1024.0;
}

void PeakMemory(benchmark::State& state, std::vector<std::string> arguments) {
    double megabytes = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        megabytes = PeakResidentMegabytes(arguments);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    if (megabytes < 0.0) return state.SkipWithError("the program did not run to its end");
    state.counters["peak_MB"] = megabytes;
}
void PeakMemoryHeadless(benchmark::State& state) { PeakMemory(state, {"--headless", "--frames", "3600"}); }
void PeakMemoryWindowed(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    PeakMemory(state, {"--frames", "1800", "--frame-time", "0.0166667", "--width", "540", "--height", "960"});
}
BENCHMARK(PeakMemoryHeadless)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PeakMemoryWindowed)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
