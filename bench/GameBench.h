#pragma once
// The real game for benchmarks: content/ as shipped, set up as the program sets it up, the
// settings in memory (or in a data folder), headless or drawn with OpenGL on SDL's
// offscreen driver at 540 x 960 on a fixed frame time of 1/60 s.

#include <benchmark/benchmark.h>

#include <memory>

#include "bot/AutoPlayer.h"
#include "platform/loop/Engine.h"

namespace bench {

constexpr double FrameTime = 1.0 / 60.0;

// The engine with the game's modules and its first scene loaded; null (and the benchmark
// skipped) when no window can be made.
std::unique_ptr<engine::Engine> OpenGame(benchmark::State& state, bool window, bool realClock = false);

// Runs the loader and the menu, then starts a run whose ball never dies, and runs it for
// `seconds` so that the tube is streaming and every texture is in use.
bool StartEndlessRun(engine::Engine& engine, double seconds);

// Adds the bot as --autoplay does.
Bot::AutoPlayer& AddAutoPlayer(engine::Engine& engine);

// Frames that stream no tile and score no point, with what they cost.
struct SteadyFrames {
    std::size_t tilesBefore = 0;
    int scoreBefore = 0;
    void Before();
    bool Steady() const;
};

}  // namespace bench
