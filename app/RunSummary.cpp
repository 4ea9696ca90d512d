/*
 * Gathers the figures of the current run and the stored totals into a plain RunSummary, and turns
 * such a snapshot into text. ReadRunSummary is the one step that touches the live game;
 * SummaryJson and ProgressLine work from the snapshot alone. Whatever the game cannot supply keeps
 * the default set in RunSummary.
 */
#include "app/RunSummary.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "economy/ResourceManager.h"
#include "platform/scene/Scene.h"
#include "run/GameManager.h"
#include "run/LevelManager.h"
#include "run/Player.h"

namespace app {

namespace {

const char* StateName(Game::LevelManager::State state) {
    switch (state) {
        case Game::LevelManager::State::None: return "None";
        case Game::LevelManager::State::Playing: return "Playing";
        case Game::LevelManager::State::GameOver: return "GameOver";
    }
    // Reached only by a value outside the enumerators.
    return "None";
}

// The run controller of the active scene, if it has one.
const Game::LevelManager* ActiveRun() {
    const Game::LevelManager* level = Game::LevelManager::Instance();
    // The controller may belong to a scene other than the active one; its figures must not be
    // reported under the active scene's name.
    if (!level || &level->Owner().GetScene() != &engine::Scenes::Active()) return nullptr;
    return level;
}

}  // namespace

RunSummary ReadRunSummary(int frames) {
    RunSummary summary;
    summary.frames = frames;
    summary.scene = engine::Scenes::Active().Name();
    if (const Game::LevelManager* level = ActiveRun()) {
        summary.state = StateName(level->CurrentState());
        summary.score = level->Score();
        summary.continues = level->ContinueCount();
        if (const Game::Player* player = level->Player()) summary.lives = player->Lives;
    }
    summary.best = MyGame::GameManager::BEST_SCORE();
    summary.games = MyGame::GameManager::TOTAL_GAME_COUNT();
    if (auto* coins = ResourceManager::CoinsValue()) summary.coins = coins->Get();
    return summary;
}

std::string SummaryJson(const RunSummary& summary) {
    // The ordered variant keeps insertion order; plain nlohmann::json would sort the keys by name.
    nlohmann::ordered_json json;
    json["frames"] = summary.frames;
    json["scene"] = summary.scene;
    json["state"] = summary.state;
    json["score"] = summary.score;
    json["best"] = summary.best;
    json["games"] = summary.games;
    json["coins"] = summary.coins;
    json["lives"] = summary.lives;
    json["continues"] = summary.continues;
    // Indent -1 keeps everything on one line. Invalid UTF-8, say in a scene name, becomes a
    // replacement character instead of making dump throw.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string ProgressLine(const RunSummary& summary, double gameSeconds, double framesPerSecond) {
    return fmt::format("t {:.0f} s  score {}  best {}  coins {}  lives {}  continues {}  fps {:.0f}", gameSeconds,
                       summary.score, summary.best, summary.coins, summary.lives, summary.continues, framesPerSecond);
}

}  // namespace app
