#include "ui/GamePlayPanel.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/Clone.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/time/Time.h"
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
    // Frame hooks run at a time scale of 0 too: the labels stand still while paused, so
    // they are hidden under the pause screen until the game runs on.
    if (_pointsFeedbackLayer) _pointsFeedbackLayer->SetAlpha(engine::Time::TimeScale() > 0.0f ? 1.0f : 0.0f);
    Game::LevelManager* level = LevelManager();
    if (_scoreTxt && level) _scoreTxt->SetText(fmt::format("{0}{1}", _scorePrefix, level->Score()));
}

void GamePlayPanel::LevelManagerOnScored(const ScoreInfo& scoreInfo) {
    engine::Transform& parent = _pointsFeedbackLayer ? _pointsFeedbackLayer->GetTransform() : GetTransform();
    PointsFeedback& feedback = engine::Clone(*_pointsFeedbackTemplate, &parent);
    // Templates are usually kept inactive; the label comes alive as it is placed.
    feedback.Owner().SetActive(true);
    feedback.SetValue(scoreInfo.Score);
    PlaceFeedback(feedback, scoreInfo.Point);
}

// The label rises beside the ball, on the side of the screen the ball is on (by turns
// when it runs down the middle), and drifts a little further out and up. It starts low
// enough that it never reaches the score and the hearts at the top of the screen,
// wherever round the tube the ball is.
void GamePlayPanel::PlaceFeedback(PointsFeedback& feedback, engine::Vector3 point) {
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    engine::Vector2 screen(width * 0.5f, height * 0.3f);
    if (engine::Camera* camera = engine::Camera::Main()) {
        engine::Vector3 projected = camera->WorldToScreenPoint(point);
        screen = {projected.x, projected.y};
    }
    bool right = screen.x > width * 0.55f;
    if (std::abs(screen.x - width * 0.5f) <= width * 0.05f) {
        right = _nextSideRight;
        _nextSideRight = !_nextSideRight;
    } else if (screen.x < width * 0.45f) {
        right = false;
    }
    const float side = right ? 1.0f : -1.0f;
    const float shortSide = std::min(width, height);
    engine::Vector2 start(screen.x + side * shortSide * 0.16f, screen.y + shortSide * 0.06f);
    start.x = std::clamp(start.x, shortSide * 0.12f, width - shortSide * 0.12f);
    start.y = std::clamp(start.y, height * 0.12f, height * 0.62f);
    feedback.GetTransform().SetPosition({start.x, start.y, 0.0f});
    feedback.Direction = engine::Vector2(side * 0.45f, 0.3f);
}

void GamePlayPanel::OnClickRestart() { RequireLevelManager().RestartGame(); }

void GamePlayPanel::OnClickMainMenu() {
    MyGame::GameManager::LoadScene(engine::Scenes::Active().Name(), false, 1.0f);
}

}  // namespace Game
