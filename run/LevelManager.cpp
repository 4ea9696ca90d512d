#include "run/LevelManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "economy/ResourceManager.h"
#include "level/ScoreBasedLevelCreatorTemplateSelector.h"
#include "platform/render/Screen.h"
#include "platform/scene/Lifetime.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/time/Time.h"
#include "platform/ui/DebugGui.h"
#include "run/GameManager.h"

namespace Game {

ENGINE_REGISTER_COMPONENT(LevelManager, "LevelManager");

// ---- Lifecycle

void LevelManager::OnCreate() {
    _instance = engine::Ref<LevelManager>(this);
    // The tile selection reads the score of whichever run controller is the instance.
    ScoreBasedLevelCreatorTemplateSelector::ScoreSource = [] {
        const LevelManager* manager = Instance();
        return manager ? manager->Score() : 0;
    };
    const ISkin* selected = ResourceManager::GetSkinById(ResourceManager::GetSelectedSkin(SkinType::Player));
    if (auto* skin = dynamic_cast<const ::PlayerSkin*>(selected)) SetPlayerSkin(*skin);
    if (_levelCreator) {
        // Subscribed first, so that the tiles of the first chain feed the queue too.
        _createdTile = _levelCreator->CreatedTile.Subscribe([this](ICycleTile& tile) { LevelCreatorOnCreatedTile(tile); });
        _levelCreator->StartCreating();
    }
}

void LevelManager::OnEnable() {
    _skinChanged = ResourceManager::SkinSelectionChanged.Subscribe(
        [this](SkinType type, const ISkin* skin) { ResourceManagerOnSkinSelectionChanged(type, skin); });
    if (_player) _playerDied = _player->Died.Subscribe([this] { PlayerOnDied(); });
}

void LevelManager::OnDisable() {
    _playerDied.Reset();
    _skinChanged.Reset();
}

// ---- Properties

void LevelManager::SetScore(int score) {
    _score = score;
    ScoreChanged.Raise(score);  // every write, also of the same value
}

bool LevelManager::BestScoreArchived() const { return _score >= MyGame::GameManager::BEST_SCORE(); }

const ::PlayerSkin& LevelManager::PlayerSkin() const { return _player->Skin(); }
void LevelManager::SetPlayerSkin(const ::PlayerSkin& skin) {
    if (_player) _player->SetSkin(skin);
}

ObstacleGroup* LevelManager::CurrentObstacleGroup() const {
    return _obstacleGroups.empty() ? nullptr : _obstacleGroups.front().Get();
}

// A group destroyed by others can never be passed; left at the front it would stop all
// scoring for the rest of the run, so it leaves the queue (without a point).
void LevelManager::DropDestroyedGroups() {
    while (!_obstacleGroups.empty() && !_obstacleGroups.front()) _obstacleGroups.erase(_obstacleGroups.begin());
}

// ---- Handlers

void LevelManager::ResourceManagerOnSkinSelectionChanged(SkinType skinType, const ISkin* skin) {
    if (skinType != SkinType::Player) return;
    if (auto* playerSkin = dynamic_cast<const ::PlayerSkin*>(skin)) SetPlayerSkin(*playerSkin);
}

void LevelManager::LevelCreatorOnCreatedTile(ICycleTile& tile) {
    auto* component = dynamic_cast<engine::Component*>(&tile);
    if (!component) return;
    // The groups on the tile and its active descendants, nearest first; equal z keep the
    // order in which they were found.
    std::vector<ObstacleGroup*> groups = component->Owner().GetComponentsInChildren<ObstacleGroup>();
    std::stable_sort(groups.begin(), groups.end(), [](const ObstacleGroup* a, const ObstacleGroup* b) {
        return a->GetTransform().Position().z < b->GetTransform().Position().z;
    });
    for (ObstacleGroup* group : groups) _obstacleGroups.emplace_back(group);
}

// ---- The run

void LevelManager::StartTheGame() {
    _currentState = State::Playing;
    MyGame::GameManager::SetTOTAL_GAME_COUNT(MyGame::GameManager::TOTAL_GAME_COUNT() + 1);
    if (_player) _player->Active = true;
    GameStarted.Raise();
}

void LevelManager::OnUpdate() {
    if (_currentState == State::GameOver) return;  // also during the grace time
    const float t = std::clamp(static_cast<float>(_score) / 50.0f, 0.0f, 1.0f);
    const float min = _minAndMaxPlayerVelocity.x, max = _minAndMaxPlayerVelocity.y;
    // Decorative: the ball's rolling look reads it; the forward speed is Player::ForwardSpeed.
    if (_player) _player->ForwardVelocity = min + (max - min) * t;

    DropDestroyedGroups();
    ObstacleGroup* nearest = CurrentObstacleGroup();
    if (!nearest || !_player) return;
    if (nearest->GetTransform().Position().z < _player->GetTransform().Position().z - 0.7f) {
        _obstacleGroups.erase(_obstacleGroups.begin());
        SetScore(_score + 1);
        if (Scored.HasSubscribers()) Scored.Raise(ScoreInfo{_player->GetTransform().Position(), 1});
    }
}

// A death in the grace time after a continue (the state is still GameOver then) ends the
// run as any other death does; left alone, the grace would end in Playing with the player
// dead and hidden, and nothing would offer a way on.
void LevelManager::OverTheGame() {
    if (_currentState == State::GameOver && !_timeLeftToContinue) return;
    EndGraceTime();
    _currentState = State::GameOver;
    if (MyGame::GameManager::BEST_SCORE() < _score) MyGame::GameManager::SetBEST_SCORE(_score);
    GameOver.Raise();
}

void LevelManager::RestartGame() {
    _continueCount = 0;
    EndGraceTime();  // its end would otherwise wake the player of the new run
    SetScore(0);
    if (_player) {
        _player->ResetPlayer();
        _player->Lives = 3;
        _player->UpdateHeartUI(3);
    }
    for (const auto& group : _obstacleGroups)
        if (group) engine::Destroy(group->Owner());
    _obstacleGroups.clear();
    StartTheGame();
}

void LevelManager::ContinueTheGame() {
    _continueCount = _continueCount + 1;
    DropDestroyedGroups();
    if (ObstacleGroup* hit = CurrentObstacleGroup()) {
        engine::DestroyImmediate(hit->Owner());
        _obstacleGroups.erase(_obstacleGroups.begin());
    }
    if (_player) {
        _player->ResetPlayer();
        _player->Lives = 1;
        _player->UpdateHeartUI(1);
        _player->Active = true;
    }
    EndGraceTime();  // one grace at a time
    _timerToContinue = StartRoutine(TimerToContinue());  // its first pass runs now, before the event
    ContinueRequested.Raise();
}

void LevelManager::EndGraceTime() {
    StopRoutine(_timerToContinue);
    _timerToContinue = {};
    _timeLeftToContinue.reset();
}

engine::Routine LevelManager::TimerToContinue() {
    _timeLeftToContinue = 1.0f;
    while (_timeLeftToContinue && *_timeLeftToContinue > 0.0f) {
        _timeLeftToContinue = std::max(*_timeLeftToContinue - engine::Time::DeltaTime(), 0.0f);
        co_await engine::NextFrame();
    }
    _timeLeftToContinue.reset();
    if (_player) _player->Active = true;
    _currentState = State::Playing;
}

void LevelManager::OnDebugGui(engine::DebugGui& gui) {
    if (!_debug) return;
    const float frameTime = engine::Time::DeltaTime();
    engine::GuiStyle style;
    style.fontSize = 35;
    style.color = engine::Color{1, 1, 1, 1};
    // 10 pixels in from the top-left corner (screen rectangles count from the bottom).
    const float top = static_cast<float>(engine::Screen::Height()) - 10.0f;
    gui.Label(engine::Rect{10, top - 40.0f, 200, 40}, fmt::format("Frame :{0}", 1.0f / frameTime), style);
}

}  // namespace Game
