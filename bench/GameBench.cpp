/*
 * Brings the real game up for a benchmark and drives it to a measurable state. OpenGame comes
 * first, because the other helpers work on the engine it returns and the scene it loads.
 * StartEndlessRun then steps frames until the level exists and starts a run, while AddAutoPlayer
 * can join at the menu or during a run. SteadyFrames brackets a single frame: Before takes the
 * figures, Steady compares them afterwards.
 */
#include "bench/GameBench.h"

#include <cstdlib>

#include "app/GameSetup.h"
#include "level/LevelCreator.h"
#include "platform/app/BuildSettings.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/loop/HeadlessBackend.h"
#include "platform/loop/WindowBackend.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/storage/StoredSettings.h"
#include "run/LevelManager.h"
#include "run/Player.h"

namespace bench {

std::unique_ptr<engine::Engine> OpenGame(benchmark::State& state, bool window, bool realClock) {
    engine::Log::SetConsoleOutput(false);
    // A fixed seed makes the random choices repeat from one benchmark run to the next.
    engine::Random::Seed(7);
    engine::StoredSettings::Close();  // the settings stay in memory
    engine::Resources::SetContentFolder(TUBE_RUNNER_CONTENT_DIR);
    engine::BuildSettings::SetCurrent(engine::BuildSettings::Read(engine::BuildSettings::FileIn(TUBE_RUNNER_CONTENT_DIR)));
    std::unique_ptr<engine::Backend> backend;
    if (window) {
        // The last argument 0 keeps a video driver already set in the environment; the 1 below
        // always replaces the audio driver.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::WindowBackend::Settings settings;
        settings.vsync = false;
        // With the real clock the backend's own frame time setting stays untouched.
        if (!realClock) settings.fixedFrameTime = FrameTime;
        try {
            backend = std::make_unique<engine::WindowBackend>(settings);
        } catch (const engine::DisplayError& error) {
            state.SkipWithError(error.what());
            return nullptr;
        }
    } else {
        engine::HeadlessBackend::Settings settings;
        settings.frameTime = FrameTime;
        settings.screenSize = {540, 960};
        backend = std::make_unique<engine::HeadlessBackend>(settings);
    }
    auto engine = std::make_unique<engine::Engine>(std::move(backend));
    app::InstallGameModules(*engine, !window);
    app::LoadFirstScene();
    return engine;
}

bool StartEndlessRun(engine::Engine& engine, double seconds) {
    // At most 600 frames, 10 seconds of game time; the wait ends as soon as the level manager
    // registers itself.
    for (int frame = 0; frame < 600 && !Game::LevelManager::Instance(); ++frame) engine.RunFrame(FrameTime);
    Game::LevelManager* level = Game::LevelManager::Instance();
    if (!level) return false;
    for (int frame = 0; frame < 120; ++frame) engine.RunFrame(FrameTime);
    // 1 << 30 is 1,073,741,824 lives, set before the start so that hits do not end the run.
    level->Player()->Lives = 1 << 30;
    level->StartTheGame();
    // The cast drops a partial frame, and 0 seconds runs none.
    for (int frame = 0; frame < static_cast<int>(seconds / FrameTime); ++frame) engine.RunFrame(FrameTime);
    return level->CurrentState() == Game::LevelManager::State::Playing;
}

Bot::AutoPlayer& AddAutoPlayer(engine::Engine& engine) {
    engine::SceneObject& object = engine::SceneObject::Create("AutoPlayer");
    Bot::AutoPlayer& bot = object.AddComponent<Bot::AutoPlayer>();
    bot.UseInput(&engine.GetBackend().Script());
    // Scene loads would otherwise destroy the bot along with the old scene.
    engine::Scenes::KeepAcrossScenes(object);
    return bot;
}

void SteadyFrames::Before() {
    auto* creator = engine::SceneObject::FindObjectOfType<LevelCreator>();
    Game::LevelManager* level = Game::LevelManager::Instance();
    tilesBefore = creator ? creator->LevelMap().size() : 0;
    scoreBefore = level ? level->Score() : 0;
}

bool SteadyFrames::Steady() const {
    auto* creator = engine::SceneObject::FindObjectOfType<LevelCreator>();
    Game::LevelManager* level = Game::LevelManager::Instance();
    // A missing creator or level counts as not steady, so the zeros Before stores for them never
    // match.
    return creator && level && creator->LevelMap().size() == tilesBefore && level->Score() == scoreBefore &&
           level->CurrentState() == Game::LevelManager::State::Playing;
}

}  // namespace bench
