// A soak: the bot plays one hour of game time, headless, in one process, through runs,
// game overs, continues and restarts (each a reload of the main scene). What must not grow:
// the resident memory (target under 1 MB more at the end than at the start) and the cost of
// a frame. The start is taken after the first minute; the growth after the first quarter of
// an hour is reported too.

#include <chrono>
#include <fstream>
#include <string>

#include "bench/GameBench.h"

namespace {

constexpr int FramesPerMinute = 3600;  // at the fixed frame time of 1/60 s

// The process's resident memory now, from /proc (0 where there is none).
double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

// Runs a minute of frames and returns their mean cost in microseconds.
double PlayMinute(engine::Engine& engine) {
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < FramesPerMinute; ++frame) engine.RunFrame(bench::FrameTime);
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / FramesPerMinute;
}

void AutoplaySoakOneHour(benchmark::State& state) {
    for (auto _ : state) {
        auto engine = bench::OpenGame(state, false);
        Bot::AutoPlayer& bot = bench::AddAutoPlayer(*engine);
        PlayMinute(*engine);  // the first minute loads the textures, clips and scenes
        const double startMegabytes = ResidentMegabytes();
        const double firstMinute = PlayMinute(*engine);
        double quarterHourMegabytes = 0.0;
        for (int minute = 2; minute < 59; ++minute) {
            PlayMinute(*engine);
            if (minute == 14) quarterHourMegabytes = ResidentMegabytes();
        }
        const double lastMinute = PlayMinute(*engine);
        const double endMegabytes = ResidentMegabytes();
        state.counters["rss_start_MB"] = startMegabytes;
        state.counters["rss_end_MB"] = endMegabytes;
        state.counters["rss_growth_MB"] = endMegabytes - startMegabytes;
        // What a long run shows that the first minutes do not (each background texture is
        // loaded the first time the tube shows it), against the end.
        state.counters["rss_growth_after_15_min_MB"] = endMegabytes - quarterHourMegabytes;
        state.counters["frame_us_minute_2"] = firstMinute;
        state.counters["frame_us_minute_60"] = lastMinute;
        state.counters["runs_ended"] = bot.RunsEnded();
    }
}
BENCHMARK(AutoplaySoakOneHour)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
