#include "ui/TutorialController.h"

#include <algorithm>
#include <cmath>

#include "level/Layer.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/time/Time.h"
#include "run/GameManager.h"
#include "run/LevelManager.h"
#include "run/Player.h"

namespace Game {

ENGINE_REGISTER_COMPONENT(TutorialController, "TutorialController");

namespace {
constexpr float LESSON_SECONDS = 5.0f;  // the coin hint moves on after this anyway

Player* TheBall() {
    LevelManager* manager = LevelManager::Instance();
    return manager ? manager->Player() : nullptr;
}

// The signed turn from a to b by the shorter way round, degrees.
float TurnBetween(float a, float b) {
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

// Whether an obstacle of the group stands where the ball is around the tube.
bool OnTheBallsLine(const ObstacleGroup& group, const Player& ball) {
    const engine::Vector3 at = ball.GetTransform().Position();
    const auto* sphere = ball.GetComponent<engine::SphereCollider>();
    const float radius = sphere ? sphere->WorldRadius() : 0.5f;
    for (const auto* box : group.Owner().GetComponentsInChildren<engine::BoxCollider>()) {
        if (box->IsTrigger() || box->Owner().Layer() != static_cast<int>(Layer::Obstacles)) continue;
        const engine::Vector3 centre = box->WorldCenter();
        const engine::Vector3 size = box->WorldSize();
        const float reach = 0.5f * std::max(size.x, size.y) + radius;
        if (glm::length(engine::Vector2(centre.x - at.x, centre.y - at.y)) < reach) return true;
    }
    return false;
}
}  // namespace

void TutorialController::OnStart() {
    if (Player* ball = TheBall()) {
        ball->Active = true;
        _lastAngle = ball->Angle();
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
    WatchSteering(ball->Angle());
    switch (_lesson) {
        case Lesson::Steer:
            if (_turnedUp >= STEER_ANGLE && _turnedDown >= STEER_ANGLE) Begin(Lesson::Coins, _coinHint);
            break;
        case Lesson::Coins:
            if (Coins() > _startCoins || _lessonTime > LESSON_SECONDS) {
                Begin(Lesson::Obstacles, _obstacleHint);
                _scoreSeen = LevelManager::Instance()->Score();
                _inTheWay = false;
                _hitSinceScore = false;
            }
            break;
        case Lesson::Obstacles:
            WatchDodging();
            break;
        case Lesson::Done:
            if (_lessonTime >= _doneDelay) OnClickDone();
            break;
    }
}

void TutorialController::WatchSteering(float angle) {
    const float turn = TurnBetween(_lastAngle, angle);
    _lastAngle = angle;
    if (turn > 0.0f) _turnedUp += turn;
    else _turnedDown -= turn;
}

void TutorialController::WatchDodging() {
    LevelManager& level = *LevelManager::Instance();
    const int score = level.Score();
    if (score != _scoreSeen) {
        // A group has been passed: a dodge if it stood in the way and nothing was hit.
        _scoreSeen = score;
        const bool dodged = _inTheWay && !_hitSinceScore;
        const bool hit = _hitSinceScore;
        _inTheWay = false;
        _hitSinceScore = false;
        if (dodged) {
            Begin(Lesson::Done, _doneHint);
            return;
        }
        if (!hit) Say(_obstacleHint);  // the "ouch" stays up only until the next group
    }
    const ObstacleGroup* ahead = level.CurrentObstacleGroup();
    const Player* ball = level.Player();
    if (!ahead || !ball || _inTheWay) return;
    const float distance = ahead->GetTransform().Position().z - ball->GetTransform().Position().z;
    if (distance <= IN_THE_WAY_DISTANCE && OnTheBallsLine(*ahead, *ball)) _inTheWay = true;
}

void TutorialController::WatchHits() {
    Player* ball = TheBall();
    if (ball->Lives >= 3) return;
    // Every hit is forgiven: the lesson is to steer, not to lose.
    ball->Lives = 3;
    ball->UpdateHeartUI(3);
    _hitSinceScore = true;
    if (_lesson == Lesson::Obstacles) Say(_hitHint);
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
    // The timer and the button can both arrive here, and the flag lets only the first load the
    // scene.
    if (_leaving) return;
    _leaving = true;
    MyGame::GameManager::LoadScene("Main", true, 1.0f);
}

}  // namespace Game
