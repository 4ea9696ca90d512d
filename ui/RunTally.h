#pragma once
// Game::RunTally: what one run has earned, for the screens that tell it: the coins
// collected since the run started (continues included) and the best score as it stood
// before the run, so that a run which beat it can say so. It lives on an object that
// stays active through the whole scene, since the screens that read it come and go.

#include "platform/core/Event.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "values/ValueField.h"

namespace Game {

class RunTally : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldList<RunTally>& f) { f.Add("_coins", &RunTally::_coins); }

    // Raised with the new count each time a coin of this run is collected.
    engine::Event<int> CoinCollected;

    int CoinsThisRun() const { return _coinsThisRun; }
    int BestBeforeRun() const { return _bestBeforeRun; }
    // Whether the run's score is above the best that stood when it started (a tie is not
    // a new best, nor is a run of 0).
    bool NewBest() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void LevelManagerOnGameStarted();
    void CoinsOnChanged(int coins);

    Tavrin::ObjectEssentials::Scriptable::ValueField<int> _coins{"COINS"};
    Tavrin::ObjectEssentials::IValue<int>* _bound = nullptr;
    int _lastCoins = 0;
    int _coinsThisRun = 0;
    int _bestBeforeRun = 0;
    engine::Subscription _started;
};

}  // namespace Game
