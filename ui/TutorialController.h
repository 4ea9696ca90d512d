#pragma once
// Game::TutorialController: runs the tutorial scene. The ball starts rolling at once (the
// tutorial is not a game: it counts no game and sets no best score) and the hint line
// walks the player through three lessons:
//   1. steering: until the ball has turned a little way around the tube (or a few
//      seconds have passed);
//   2. coins: until a coin has been collected (or a few seconds have passed);
//   3. obstacles: until the ball passes an obstacle group without a hit. A hit gives the
//      life back and says so, so that the tutorial can never end in a game over.
// Then it praises the player and, after _doneDelay seconds, returns to "Main" behind the
// loading screen; OnClickDone (the skip button) returns at once, and so do back (Escape,
// the phone's back button) and the pause key.

#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Text.h"
#include "values/ValueField.h"

namespace Game {

class TutorialController : public engine::Behaviour {
public:
    enum class Lesson { Steer = 0, Coins = 1, Obstacles = 2, Done = 3 };

    static void DescribeFields(engine::FieldList<TutorialController>& f) {
        f.Add("_hintText", &TutorialController::_hintText);
        f.Add("_steerHint", &TutorialController::_steerHint);
        f.Add("_coinHint", &TutorialController::_coinHint);
        f.Add("_obstacleHint", &TutorialController::_obstacleHint);
        f.Add("_hitHint", &TutorialController::_hitHint);
        f.Add("_doneHint", &TutorialController::_doneHint);
        f.Add("_doneDelay", &TutorialController::_doneDelay);
        f.Add("_coinsField", &TutorialController::_coinsField);
    }
    static void DescribeMethods(engine::MethodList<TutorialController>& m) {
        m.Add("OnClickDone", &TutorialController::OnClickDone);
    }

    Lesson CurrentLesson() const { return _lesson; }
    // Leaves the tutorial for the main scene (once).
    void OnClickDone();

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void Begin(Lesson lesson, const std::string& hint);
    void Say(const std::string& hint);
    int Coins() const;
    void WatchHits();

    engine::Ref<engine::Text> _hintText;
    std::string _steerHint, _coinHint, _obstacleHint, _hitHint, _doneHint;
    float _doneDelay = 1.5f;
    Tavrin::ObjectEssentials::Scriptable::ValueField<int> _coinsField{"COINS"};

    Lesson _lesson = Lesson::Steer;
    float _lessonTime = 0.0f;
    float _startAngle = 0.0f;
    int _startCoins = 0;
    int _scoreSeen = 0;
    bool _hitSinceScore = false;
    bool _leaving = false;
};

}  // namespace Game
