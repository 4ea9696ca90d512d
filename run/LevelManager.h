#pragma once
// Game::LevelManager: the one authority over a run in the main scene: its state (None,
// Playing, GameOver), the score, the continues and the grace time after one, and the
// queue of obstacle groups ahead of the player. It scores a point each time the player
// passes the nearest group, turns the player's death into the end of the run, restarts
// and continues runs, and announces all of it through class-wide events.

#include <optional>
#include <vector>

#include "economy/PlayerSkin.h"
#include "economy/SkinType.h"
#include "level/ICycleTile.h"
#include "level/LevelCreator.h"
#include "level/ObstacleGroup.h"
#include "platform/core/Event.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "run/Player.h"

class ISkin;

namespace Game {

// A scored point: where the player was, and the points gained (always 1).
struct ScoreInfo {
    engine::Vector3 Point{0.0f};
    int Score = 1;
};

class LevelManager : public engine::Behaviour {
public:
    enum class State { None = 0, Playing = 1, GameOver = 2 };
    static constexpr int MAX_CONTINUE_COUNT = 4;

    static void DescribeFields(engine::FieldList<LevelManager>& f) {
        f.Add("_player", &LevelManager::_player);
        f.Add("_levelCreator", &LevelManager::_levelCreator);
        f.Add("_debug", &LevelManager::_debug);
        f.Add("_minAndMaxPlayerVelocity", &LevelManager::_minAndMaxPlayerVelocity);
    }

    // The live controller: set on creation, never cleared.
    static LevelManager* Instance() { return _instance.Get(); }

    static inline engine::Event<> GameOver;
    static inline engine::Event<> GameStarted;
    static inline engine::Event<int> ScoreChanged;
    static inline engine::Event<const ScoreInfo&> Scored;
    static inline engine::Event<> ContinueRequested;

    void StartTheGame();
    void RestartGame();
    void ContinueTheGame();

    State CurrentState() const { return _currentState; }
    int ContinueCount() const { return _continueCount; }
    std::optional<float> TimeLeftToContinue() const { return _timeLeftToContinue; }
    Game::Player* Player() const { return _player.Get(); }
    int Score() const { return _score; }
    // The score reached or beat the stored best (a run of 0 on a fresh device counts).
    bool BestScoreArchived() const;
    const ::PlayerSkin& PlayerSkin() const;
    void SetPlayerSkin(const ::PlayerSkin& skin);
    // The nearest group not yet passed whose object still exists, or null.
    ObstacleGroup* CurrentObstacleGroup() const;
    bool AbleToContinue() const { return _continueCount < MAX_CONTINUE_COUNT; }
    const std::vector<engine::Ref<ObstacleGroup>>& ObstacleGroups() const { return _obstacleGroups; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnDebugGui(engine::DebugGui& gui) override;

private:
    void SetScore(int score);
    void DropDestroyedGroups();
    void PlayerOnDied() { OverTheGame(); }
    void OverTheGame();
    // Stops the grace-time routine, if one runs, and clears the time left.
    void EndGraceTime();
    void LevelCreatorOnCreatedTile(ICycleTile& tile);
    void ResourceManagerOnSkinSelectionChanged(SkinType skinType, const ISkin* skin);
    engine::Routine TimerToContinue();

    static inline engine::Ref<LevelManager> _instance;
    engine::Ref<Game::Player> _player;
    engine::Ref<LevelCreator> _levelCreator;
    bool _debug = false;
    engine::Vector2 _minAndMaxPlayerVelocity{0.0f, 0.0f};
    int _score = 0;
    std::vector<engine::Ref<ObstacleGroup>> _obstacleGroups;
    State _currentState = State::None;
    int _continueCount = 0;
    std::optional<float> _timeLeftToContinue;
    engine::RoutineHandle _timerToContinue;
    engine::Subscription _createdTile, _skinChanged, _playerDied;
};

}  // namespace Game
