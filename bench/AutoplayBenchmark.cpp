// The game as --autoplay plays it, headless: frames per second of the real main scene with
// the bot at the controls, from the menu on, through runs, game overs, continues (with
// their rewarded videos), restarts and their interstitials.

#include "bench/GameBench.h"
#include "run/LevelManager.h"

namespace {

void AutoplayHeadless(benchmark::State& state) {
    auto engine = bench::OpenGame(state, false);
    Bot::AutoPlayer& bot = bench::AddAutoPlayer(*engine);
    for (auto _ : state) engine->RunFrame(bench::FrameTime);
    state.SetItemsProcessed(state.iterations());  // frames: items_per_second is the frame rate
    state.counters["runs_ended"] = bot.RunsEnded();
    state.counters["frames_planned_%"] = bot.SteeredFrames() ? 100.0 * bot.Plans() / bot.SteeredFrames() : 0.0;
    if (Game::LevelManager* level = Game::LevelManager::Instance()) state.counters["score"] = level->Score();
}
// Five minutes of game time, the same frames every time.
BENCHMARK(AutoplayHeadless)->Iterations(18000)->Unit(benchmark::kMicrosecond);

}  // namespace
