// Start-up, side by side in one run: a bare SDL2 + OpenGL + Dear ImGui program
// (bench/startup/MinimalWindowProgram.cpp) and the game's start (bench/startup/
// GameStartProbe.cpp), in a window and headless, started in turn, each as a fresh
// process. Without a display the window programs use SDL's offscreen driver; under
// xvfb-run they use the X server. The sound device is whatever the machine has (none on a
// server): finding that out is part of the game's start.
//
// Counters, medians over the iterations, in milliseconds from the moment the process was
// started: `main` when its own code begins (dynamic linking before it), `first` the first
// frame drawn, `menu` the first frame after which the menu's play button takes a click
// (the bare program: its first frame), `exit` from the start of the ending to the
// process's end; the ratios are the game's over the bare program's. The game's menu waits
// for the loading screen, by design: its fade-in (0.25 s), the switch to the main scene,
// and the first 0.12 s of its fade-out, after which it lets clicks through.
// `program_1_frame` is the real tube-runner started for one frame and ended
// (--frames 1), beside the bare program's whole life (`bare_whole`).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/startup/StartMarks.h"

extern char** environ;

namespace {

struct Start {
    bool ok = false;
    long long started = 0, ended = 0;  // monotonic nanoseconds
    std::map<std::string, long long> marks;
    double Milliseconds(const std::string& from, const std::string& to) const {
        auto at = [&](const std::string& name) { return name == "started" ? started : name == "ended" ? ended : marks.at(name); };
        return static_cast<double>(at(to) - at(from)) / 1e6;
    }
    bool Has(const std::string& name) const { return marks.count(name) != 0; }
};

// Starts a program with its standard output on a pipe (its error output is dropped),
// reads the moments it reports until it ends, and waits for it.
Start Run(const std::vector<std::string>& command) {
    Start start;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return start;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    std::vector<char*> arguments;
    for (const std::string& argument : command) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    pid_t child = 0;
    start.started = startup::MonotonicNanoseconds();
    int failed = posix_spawn(&child, arguments[0], &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (failed != 0) {
        close(pipeEnds[0]);
        return start;
    }
    FILE* output = fdopen(pipeEnds[0], "r");
    char name[64];
    long long value = 0;
    while (std::fscanf(output, "%63s %lld", name, &value) == 2) start.marks[name] = value;
    std::fclose(output);
    int status = 0;
    waitpid(child, &status, 0);
    start.ended = startup::MonotonicNanoseconds();
    start.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return start;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void StartupSideBySide(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::filesystem::path data = std::filesystem::temp_directory_path() / ("tube-runner-startup-" + std::to_string(getpid()));
    std::filesystem::create_directories(data);
    std::map<std::string, std::vector<double>> figures;
    for (auto _ : state) {
        Start bare = Run({MINIMAL_WINDOW_PROGRAM});
        Start game = Run({GAME_START_PROBE, "window", data.string()});
        Start headless = Run({GAME_START_PROBE, "headless", data.string()});
        Start program = Run({TUBE_RUNNER_BINARY, "--frames", "1", "--data-dir", data.string()});
        if (!bare.ok || !game.ok || !headless.ok || !program.ok || !game.Has("interactive")) {
            state.SkipWithError("a program did not start and end cleanly");
            break;
        }
        figures["bare_main"].push_back(bare.Milliseconds("started", "main"));
        figures["bare_first"].push_back(bare.Milliseconds("started", "first-frame"));
        figures["bare_exit"].push_back(bare.Milliseconds("exit", "ended"));
        figures["bare_whole"].push_back(bare.Milliseconds("started", "ended"));
        figures["game_main"].push_back(game.Milliseconds("started", "main"));
        figures["game_first"].push_back(game.Milliseconds("started", "first-frame"));
        figures["game_menu"].push_back(game.Milliseconds("started", "interactive"));
        figures["game_exit"].push_back(game.Milliseconds("exit", "ended"));
        figures["game_frames"].push_back(static_cast<double>(game.marks["frames"]));
        figures["headless_first"].push_back(headless.Milliseconds("started", "first-frame"));
        figures["headless_menu"].push_back(headless.Milliseconds("started", "interactive"));
        figures["headless_exit"].push_back(headless.Milliseconds("exit", "ended"));
        figures["program_1_frame"].push_back(program.Milliseconds("started", "ended"));
    }
    std::filesystem::remove_all(data);
    for (const auto& [name, values] : figures) state.counters[name] = Median(values);
    if (!figures.empty()) {
        state.counters["first_ratio"] = Median(figures["game_first"]) / Median(figures["bare_first"]);
        state.counters["menu_ratio"] = Median(figures["game_menu"]) / Median(figures["bare_first"]);
    }
}
BENCHMARK(StartupSideBySide)->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Idle and ending, side by side in one run, in a window: the bare program drawing at 60
// frames a second, the game's menu left alone, and a run the bot plays, each for
// `kIdleSeconds` after start-up. `*_cores` is the processor time those frames took, all
// threads (the software renderer's too), over their span; `*_exit` the ending after them
// (milliseconds), where players end the game; the ratios are the game's over the bare
// program's.
constexpr double kIdleSeconds = 5.0;

void IdleAndExitSideBySide(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::filesystem::path data = std::filesystem::temp_directory_path() / ("tube-runner-idle-" + std::to_string(getpid()));
    std::filesystem::create_directories(data);
    const std::string seconds = std::to_string(kIdleSeconds);
    std::map<std::string, std::vector<double>> figures;
    auto cores = [](const Start& start) {
        return static_cast<double>(start.marks.at("idle-cpu")) / static_cast<double>(start.marks.at("idle-wall"));
    };
    for (auto _ : state) {
        Start bare = Run({MINIMAL_WINDOW_PROGRAM, "paced", seconds});
        Start menu = Run({GAME_START_PROBE, "window", data.string(), "menu", seconds});
        Start run = Run({GAME_START_PROBE, "window", data.string(), "run", seconds});
        if (!bare.ok || !menu.ok || !run.ok || !bare.Has("idle-cpu") || !menu.Has("idle-cpu") || !run.Has("idle-cpu")) {
            state.SkipWithError("a program did not start and end cleanly");
            break;
        }
        figures["bare_cores"].push_back(cores(bare));
        figures["menu_cores"].push_back(cores(menu));
        figures["run_cores"].push_back(cores(run));
        figures["bare_exit"].push_back(bare.Milliseconds("exit", "ended"));
        figures["menu_exit"].push_back(menu.Milliseconds("exit", "ended"));
        figures["run_exit"].push_back(run.Milliseconds("exit", "ended"));
    }
    std::filesystem::remove_all(data);
    for (const auto& [name, values] : figures) state.counters[name] = Median(values);
    if (!figures.empty()) {
        state.counters["menu_exit_ratio"] = Median(figures["menu_exit"]) / Median(figures["bare_exit"]);
        state.counters["run_exit_ratio"] = Median(figures["run_exit"]) / Median(figures["bare_exit"]);
    }
}
BENCHMARK(IdleAndExitSideBySide)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
