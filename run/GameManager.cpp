#include "run/GameManager.h"

#include "platform/app/Application.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeRegistry.h"
#include "run/PrefManager.h"
#include "ui/SharedUIManager.h"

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

void GameManager::LoadScene(const std::string& sceneName, bool showLoading, float loadingScreenSpeed) {
    LoadingPanel* loading = SharedUIManager::LoadingPanel();
    if (showLoading && loading) {
        loading->SetSpeed(loadingScreenSpeed);
        engine::Ref<LoadingPanel> panel(loading);
        loading->Show(true, [sceneName, panel] {
            engine::Scenes::Load(sceneName);
            // Requested in the same frame as the load: the panel lives across scenes, so it
            // hides over the new one.
            if (panel) panel->Hide(true, nullptr);
        });
        return;
    }
    engine::Scenes::Load(sceneName);
}

}  // namespace MyGame
