#include "ui/TutorialController.h"

#include <cmath>

#include "platform/input/Input.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/time/Time.h"
#include "run/GameManager.h"
#include "run/LevelManager.h"
#include "run/Player.h"

namespace Game {

ENGINE_REGISTER_COMPONENT(TutorialController, "TutorialController");

namespace {
constexpr float STEER_ANGLE = 25.0f;     // degrees the ball must turn to pass the first lesson
constexpr float LESSON_SECONDS = 5.0f;   // the first two lessons move on after this anyway

Player* TheBall() {
    LevelManager* manager = LevelManager::Instance();
    return manager ? manager->Player() : nullptr;
}

float AngleBetween(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}
}  // namespace

void TutorialController::OnStart() {
    if (Player* ball = TheBall()) {
        ball->Active = true;
        _startAngle = ball->Angle();
    }
    _startCoins = Coins();
    Begin(Lesson::Steer, _steerHint);
}

void TutorialController::OnUpdate() {
    // Back (the phone's back button, Escape) and the pause key leave as the skip button does.
    if (engine::Input::KeyDown(engine::Key::Escape) || engine::Input::KeyDown(engine::Key::Pause)) {
        OnClickDone();
        return;
    }
    _lessonTime += engine::Time::DeltaTime();
    Player* ball = TheBall();
    if (!ball) return;
    WatchHits();
    switch (_lesson) {
        case Lesson::Steer:
            if (AngleBetween(ball->Angle(), _startAngle) > STEER_ANGLE || _lessonTime > LESSON_SECONDS)
                Begin(Lesson::Coins, _coinHint);
            break;
        case Lesson::Coins:
            if (Coins() > _startCoins || _lessonTime > LESSON_SECONDS) Begin(Lesson::Obstacles, _obstacleHint);
            break;
        case Lesson::Obstacles: {
            const int score = LevelManager::Instance()->Score();
            if (score == _scoreSeen) break;
            _scoreSeen = score;
            if (_hitSinceScore) {
                _hitSinceScore = false;
            } else {
                Begin(Lesson::Done, _doneHint);
            }
            break;
        }
        case Lesson::Done:
            if (_lessonTime >= _doneDelay) OnClickDone();
            break;
    }
}

void TutorialController::WatchHits() {
    Player* ball = TheBall();
    if (ball->Lives >= 3) return;
    // Every hit is forgiven: the lesson is to steer, not to lose.
    ball->Lives = 3;
    ball->UpdateHeartUI(3);
    _hitSinceScore = true;
    if (_lesson != Lesson::Done) Say(_hitHint);
}

void TutorialController::Begin(Lesson lesson, const std::string& hint) {
    _lesson = lesson;
    _lessonTime = 0.0f;
    Say(hint);
}

void TutorialController::Say(const std::string& hint) {
    if (_hintText) _hintText->SetText(hint);
}

int TutorialController::Coins() const {
    auto* coins = _coinsField.Item();
    return coins ? coins->Get() : 0;
}

void TutorialController::OnClickDone() {
    if (_leaving) return;
    _leaving = true;
    MyGame::GameManager::LoadScene("Main", true, 1.0f);
}

}  // namespace Game
