#include "ui/RunTally.h"

#include "platform/scene/TypeRegistry.h"
#include "run/GameManager.h"
#include "run/LevelManager.h"

namespace Game {

ENGINE_REGISTER_COMPONENT(RunTally, "RunTally");

void RunTally::OnEnable() {
    _started = LevelManager::GameStarted.Subscribe([this] { LevelManagerOnGameStarted(); });
    _bestBeforeRun = MyGame::GameManager::BEST_SCORE();
    _bound = _coins.Item();
    if (!_bound) return;  // the registry has said which key is missing
    _lastCoins = _bound->Get();
    _bound->Binder().Bind([this](const int& coins) { CoinsOnChanged(coins); }, this);
}

void RunTally::OnDisable() {
    _started.Reset();
    if (_bound) _bound->Binder().UnBind(this);
    _bound = nullptr;
}

void RunTally::LevelManagerOnGameStarted() {
    _coinsThisRun = 0;
    _bestBeforeRun = MyGame::GameManager::BEST_SCORE();
    if (_bound) _lastCoins = _bound->Get();
}

// Coins change outside runs too (the daily gift, the shop): only a rise while a run is
// under way is a coin collected.
void RunTally::CoinsOnChanged(int coins) {
    const int rise = coins - _lastCoins;
    _lastCoins = coins;
    LevelManager* level = LevelManager::Instance();
    if (rise <= 0 || !level || level->CurrentState() == LevelManager::State::None) return;
    _coinsThisRun += rise;
    CoinCollected.Raise(_coinsThisRun);
}

bool RunTally::NewBest() const {
    LevelManager* level = LevelManager::Instance();
    return level && level->Score() > _bestBeforeRun;
}

}  // namespace Game
