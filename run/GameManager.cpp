#include "run/GameManager.h"

#include <optional>

#include "base/LoadingPanel.h"
#include "base/PrefManager.h"
#include "platform/app/Application.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeRegistry.h"

namespace MyGame {
namespace {
constexpr const char* BEST_SCORE_KEY = "BEST_SCORE";
constexpr const char* TOTAL_GAME_COUNT_KEY = "TOTAL_GAME_COUNT";
}  // namespace

ENGINE_REGISTER_COMPONENT(GameManager, "GameManager");

int GameManager::BEST_SCORE() { return PrefManager::GetInt(BEST_SCORE_KEY, 0); }

void GameManager::SetBEST_SCORE(int value) {
    if (BEST_SCORE() >= value) return;
    PrefManager::SetInt(BEST_SCORE_KEY, value);
    if (TopScoreChanged.HasSubscribers()) TopScoreChanged.Raise(value);
}

int GameManager::TOTAL_GAME_COUNT() { return PrefManager::GetInt(TOTAL_GAME_COUNT_KEY, 0); }
void GameManager::SetTOTAL_GAME_COUNT(int value) { PrefManager::SetInt(TOTAL_GAME_COUNT_KEY, value); }

void GameManager::OnInit() {
    Singleton::OnInit();
    engine::Application::SetTargetFrameRate(TARGET_FRAME_RATE);
}

}  // namespace MyGame

namespace MyGame {
namespace {

// The scene that the loading screen switches to once its show has played; empty while no
// such switch waits.
std::optional<std::string>& SceneBehindLoadingScreen() {
    static std::optional<std::string> scene;
    return scene;
}

}  // namespace

// A switch asked for while the loading screen is still up is not lost: while it animates
// in, the switch that waits behind it goes to the newer scene instead (the last switch
// asked for wins); while it animates out over the scene it brought, the new switch
// happens at once, and the screen goes on hiding over that one.
void GameManager::LoadScene(const std::string& sceneName, bool showLoading, float loadingScreenSpeed) {
    LoadingPanel* loading = LoadingScreen ? LoadingScreen() : nullptr;
    if (loading && SceneBehindLoadingScreen() && loading->CurrentShowState() == ShowState::ShowAnimation) {
        SceneBehindLoadingScreen() = sceneName;
        return;
    }
    if (showLoading && loading && !loading->Showing()) {
        loading->SetSpeed(loadingScreenSpeed);
        SceneBehindLoadingScreen() = sceneName;
        engine::Ref<LoadingPanel> panel(loading);
        loading->Show(true, [panel] {
            const std::string scene = SceneBehindLoadingScreen().value_or(std::string());
            SceneBehindLoadingScreen().reset();
            engine::Scenes::Load(scene);
            // Requested in the same frame as the load: the panel lives across scenes, so it
            // hides over the new one.
            if (panel) panel->Hide(true, nullptr);
        });
        return;
    }
    engine::Scenes::Load(sceneName);
}

}  // namespace MyGame
