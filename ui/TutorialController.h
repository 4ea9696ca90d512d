#pragma once
// Game::TutorialController: runs the tutorial scene. The ball starts rolling at once (the
// tutorial is not a game: it counts no game and sets no best score) and the hint line
// walks the player through three lessons, each hint staying until its lesson is done:
//   1. steering: until the ball has been turned STEER_ANGLE degrees one way and as far
//      the other way (a ball left alone never gets past this);
//   2. coins: until a coin has been collected, or the hint has been up a few seconds
//      (it only tells);
//   3. obstacles: until the ball passes an obstacle group that stood in its way (on its
//      line while the group came near) without a hit. Every hit gives the life back, so
//      the tutorial never ends in a game over; in this lesson it also says so, until the
//      next group is passed.
// Then it praises the player and, after _doneDelay seconds, returns to "Main" behind the
// loading screen; OnClickDone (the skip button) returns at once, and so do back (Escape,
// the phone's back button) and the pause key.

#include <string>

#include "level/ObstacleGroup.h"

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

    // How far the ball must be turned each way to pass the steering lesson, in degrees;
    // and how near a group must come for the obstacles on the ball's line to count as in
    // its way, in units.
    static constexpr float STEER_ANGLE = 30.0f;
    static constexpr float IN_THE_WAY_DISTANCE = 25.0f;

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
    void WatchSteering(float angle);
    void WatchDodging();

    engine::Ref<engine::Text> _hintText;
    std::string _steerHint, _coinHint, _obstacleHint, _hitHint, _doneHint;
    float _doneDelay = 1.5f;
    Tavrin::ObjectEssentials::Scriptable::ValueField<int> _coinsField{"COINS"};

    Lesson _lesson = Lesson::Steer;
    float _lessonTime = 0.0f;
    float _lastAngle = 0.0f;
    float _turnedUp = 0.0f;    // degrees turned toward larger angles
    float _turnedDown = 0.0f;  // and toward smaller ones
    int _startCoins = 0;
    int _scoreSeen = 0;
    bool _inTheWay = false;       // the group ahead stood on the ball's line
    bool _hitSinceScore = false;  // a hit since the last group passed
    bool _leaving = false;
};

}  // namespace Game
