#include "ui/GamePlayPanel.h"

#include <fmt/format.h>

#include "platform/render/Camera.h"
#include "platform/scene/Clone.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeRegistry.h"
#include "run/GameManager.h"
#include "ui/SceneAccess.h"

namespace Game {

ENGINE_REGISTER_COMPONENT(GamePlayPanel, "GamePlayPanel");

void GamePlayPanel::OnEnable() {
    ShowHidable::OnEnable();
    _scored = Game::LevelManager::Scored.Subscribe([this](const ScoreInfo& info) { LevelManagerOnScored(info); });
}

void GamePlayPanel::OnDisable() {
    ShowHidable::OnDisable();
    _scored.Reset();
}

void GamePlayPanel::OnUpdate() {
    Game::LevelManager* level = LevelManager();
    if (_scoreTxt && level) _scoreTxt->SetText(fmt::format("{0}{1}", _scorePrefix, level->Score()));
}

// The label drifts along (-x, -y): from the point on the wall toward the tube's axis,
// which the camera looks along, so toward the middle of the screen (screen y is up).
void GamePlayPanel::LevelManagerOnScored(const ScoreInfo& scoreInfo) {
    PointsFeedback& feedback = engine::Clone(*_pointsFeedbackTemplate, &GetTransform());
    // Templates are usually kept inactive; the label comes alive as it is placed.
    feedback.Owner().SetActive(true);
    feedback.SetValue(scoreInfo.Score);
    if (engine::Camera* camera = engine::Camera::Main()) {
        engine::Vector3 screen = camera->WorldToScreenPoint(scoreInfo.Point);
        feedback.GetTransform().SetPosition({screen.x, screen.y, 0.0f});
    }
    feedback.Direction = engine::Vector2(0.0f, 0.0f) - engine::Vector2(scoreInfo.Point.x, scoreInfo.Point.y);
}

void GamePlayPanel::OnClickRestart() { RequireLevelManager().RestartGame(); }

void GamePlayPanel::OnClickMainMenu() {
    MyGame::GameManager::LoadScene(engine::Scenes::Active().Name(), false, 1.0f);
}

}  // namespace Game
