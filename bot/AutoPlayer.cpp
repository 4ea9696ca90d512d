#include "bot/AutoPlayer.h"

#include <algorithm>
#include <optional>
#include <string>

#include "bot/HitReport.h"
#include "level/LevelCreator.h"
#include "platform/ads/MediationSdk.h"
#include "platform/ads/TestAdViews.h"
#include "platform/core/Log.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/time/Time.h"
#include "platform/ui/EventSystem.h"
#include "run/Player.h"
#include "ui/MenuPanel.h"

namespace Bot {

ENGINE_REGISTER_COMPONENT(AutoPlayer, "Bot.AutoPlayer");

namespace {

using engine::ads::TestAdViews;
using State = Game::LevelManager::State;

// Frames to wait after a press (the screens animate), and between looks at the screens.
constexpr int FRAMES_AFTER_PRESS = 30;
constexpr int FRAMES_BETWEEN_LOOKS = 6;

// A plan is played for up to this many frames (one step of its search is two frames at
// 60 a second), unless what the bot sees changes first.
constexpr int FRAMES_PER_PLAN = 3;
// How far the ball may be from where the plan has it before the bot plans again.
constexpr float ANGLE_SLACK = 0.5f;
constexpr float SWEEP_SLACK = 0.02f;

engine::SceneObject* Shown(std::string_view name) {
    engine::SceneObject* object = engine::SceneObject::Find(name);
    return object && object->ActiveInHierarchy() ? object : nullptr;
}

// A full-screen ad covers the screen and takes every press until it is closed.
bool AdOnScreen() { return Shown(TestAdViews::InterstitialName) || Shown(TestAdViews::VideoName); }

bool RewardedVideoReady() {
    return engine::ads::MediationSdk::Exists() && engine::ads::MediationSdk::Current().IsRewardedVideoAvailable();
}

}  // namespace

// The menu is up and not animating (a scene may start with it shown, never having played
// its show), no ad covers it, and a click on its play button reaches the button: the
// loading screen lets clicks through once it fades.
bool AutoPlayer::MenuTakesClicks() {
    if (AdOnScreen()) return false;
    engine::SceneObject* menu = Shown("Menu");
    auto* panel = menu ? menu->GetComponent<Game::MenuPanel>() : nullptr;
    if (!panel || !panel->Showing()) return false;
    const ShowState state = panel->CurrentShowState();
    if (state == ShowState::ShowAnimation || state == ShowState::HideAnimation) return false;
    engine::SceneObject* play = Shown("PlayButton");
    std::optional<engine::Vector2> centre = engine::ScriptedInput::Locate("PlayButton");
    return play && centre && engine::EventSystem::ClickTargetAt(*centre) == play;
}

void AutoPlayer::OnLateUpdate() {
    if (!_input) return;
    Game::LevelManager* level = Game::LevelManager::Instance();
    FollowRun(level);
    if (InRun(level)) {
        Steer(*level);
        return;
    }
    _framesIntoPlan = -1;
    LiftPointer();
    if (engine::Time::FrameCount() < _nextPressFrame) return;
    _nextPressFrame = engine::Time::FrameCount() + FRAMES_BETWEEN_LOOKS;
    UseScreens();
}

// ---- In a run

bool AutoPlayer::InRun(const Game::LevelManager* level) const {
    if (!level || engine::Time::TimeScale() <= 0.0f) return false;
    const Game::Player* player = level->Player();
    return player && player->Active && player->Owner().ActiveInHierarchy();
}

void AutoPlayer::Steer(Game::LevelManager& level) {
    Game::Player& player = *level.Player();
    if (!_creator) _creator = engine::Ref<LevelCreator>(engine::SceneObject::FindObjectOfType<LevelCreator>());
    if (!_creator) return;
    const float speed = player.ForwardSpeed();
    float sight = speed * _planner.GetSettings().horizon + 10.0f;
    // A person's view: what came into sight a reaction time ago is as far as the ball
    // has closed on it since (the tiles stand still along the tube).
    if (_reaction >= 0.0f) sight = std::min(sight, std::max(0.0f, PERSON_SIGHT - speed * _reaction));
    _survey.Read(*_creator, player, sight);
    const float maxSweep = player.MaxSweep();
    if (maxSweep <= 0.0f) return;
    Bot::Steering steering;
    steering.sweep = player.CurrentSweep() / maxSweep;
    steering.maxRate = player.MaxRotateSpeed();
    steering.frameTime = engine::Time::DeltaTime();
    steering.smoothing = Game::Player::SweepSmoothing(steering.frameTime, static_cast<float>(engine::Screen::Width()));
    ++_steeredFrames;
    float command = 0.0f;
    if (NeedsPlan(steering)) {
        _planner.Solve(_survey.Ball(), steering, _survey.Hazards(), _survey.Coins());
        _framesIntoPlan = 0;
        _plannedHazards = _survey.Hazards().size();
        _plannedCoins = _survey.Coins().size();
        ++_plans;
        command = _planner.Command();
    } else {
        ++_framesIntoPlan;
        command = _planner.FrameAhead(_framesIntoPlan)->command;
    }
    // A mouse held down steers by how far it moves in a frame, up to the full sweep.
    Drag(command * maxSweep);
}

// The plan is played on while it is young, safe and on course, and the survey shows the
// same hazards and coins as when it was made; otherwise the bot plans again at once.
bool AutoPlayer::NeedsPlan(const Steering& steering) const {
    if (_framesIntoPlan < 0 || _framesIntoPlan + 1 >= FRAMES_PER_PLAN || !_planner.Safe()) return true;
    if (_survey.Hazards().size() != _plannedHazards || _survey.Coins().size() != _plannedCoins) return true;
    const std::optional<TubePlanner::PlannedFrame> now = _planner.FrameAhead(_framesIntoPlan);
    if (!now || !_planner.FrameAhead(_framesIntoPlan + 1)) return true;
    if (!_pointerDown) return true;  // the drag starts again from the centre
    const float off = std::abs(engine::math::DeltaAngle(now->angle, _survey.Ball().angle));
    return off > ANGLE_SLACK || std::abs(now->sweep - steering.sweep) > SWEEP_SLACK;
}

void AutoPlayer::Drag(float pixels) {
    const auto width = static_cast<float>(engine::Screen::Width());
    const auto height = static_cast<float>(engine::Screen::Height());
    if (!_pointerDown) {
        _pointer = {width * 0.5f, height * 0.4f};
        _input->AtFrame(0).MouseMove(_pointer).MouseDown(0);
        _pointerDown = true;
        return;
    }
    const float x = _pointer.x + pixels;
    if (x < width * 0.15f || x > width * 0.85f) {
        LiftPointer();  // and press again at the centre on the next frame
        return;
    }
    _pointer.x = x;
    _input->AtFrame(0).MouseMove(_pointer);
}

void AutoPlayer::LiftPointer() {
    if (!_pointerDown) return;
    _input->AtFrame(0).MouseUp(0);
    _pointerDown = false;
}

// ---- On the screens

void AutoPlayer::UseScreens() {
    if (Press(TestAdViews::VideoCloseName) || Press(TestAdViews::InterstitialCloseName)) return;
    if (AdOnScreen()) return;  // until its close button is offered
    if (Press("LaterButton")) return;  // the rating prompt
    if (Shown("UpdatePanel") && Press("CloseButton")) return;
    if (Press("ResumeButton")) return;
    if (PressOnGameOver()) return;
    if (MenuTakesClicks() && Press("PlayButton")) {
        if (_firstPlayFrame < 0) _firstPlayFrame = engine::Time::FrameCount();
        return;
    }
    Press("DoneButton");  // the tutorial
}

bool AutoPlayer::Press(std::string_view objectName) {
    if (!Shown(objectName)) return false;
    _input->AtFrame(0).ClickOn(objectName);
    _nextPressFrame = engine::Time::FrameCount() + FRAMES_AFTER_PRESS;
    return true;
}

bool AutoPlayer::PressOnGameOver() {
    if (!Shown("GameOver")) return false;
    Game::LevelManager* level = Game::LevelManager::Instance();
    if (level && level->AbleToContinue() && RewardedVideoReady() && Press("ContinueButton")) return true;
    if (!Press("GameOverRestart")) return false;
    if (level) {
        ++_runsEnded;
        engine::Log::Info("Autoplay: run {0} ended: score {1}, {2:.1f} s, {3} continues, first game over at {4}", _runsEnded,
                          level->Score(), _lastAlive - _runStart, level->ContinueCount(), _firstGameOverScore);
    }
    return true;
}

// ---- The run, for the log

void AutoPlayer::FollowRun(Game::LevelManager* level) {
    if (level != _level.Get()) {
        _level = engine::Ref<Game::LevelManager>(level);
        _state = level ? level->CurrentState() : State::None;
    }
    if (!level) return;
    const State now = level->CurrentState();
    if (_state == State::None && now == State::Playing) {
        _runStart = _lastAlive = engine::Time::Now();
        _firstGameOverScore = -1;
        engine::Log::Info("Autoplay: run {0} started", _runsEnded + 1);
    }
    if (now == State::GameOver && _state == State::Playing && _firstGameOverScore < 0) {
        _firstGameOverScore = level->Score();
        engine::Log::Info("Autoplay: run {0}: first game over at score {1}, {2:.1f} s", _runsEnded + 1, _firstGameOverScore,
                          _lastAlive - _runStart);
    }
    _state = now;
    const Game::Player* player = level->Player();
    if (player && player->Active && engine::Time::TimeScale() > 0.0f) _lastAlive = engine::Time::Now();
    NoteLostLives(*level);
}

// A life is lost when the count falls, and the last one when the ball blasts and hides
// (its count stays at 1 then). A restart or a continue raises the count again.
void AutoPlayer::NoteLostLives(const Game::LevelManager& level) {
    const Game::Player* player = level.Player();
    if (!player) return;
    const bool rolling = player->Active && player->Owner().ActiveInHierarchy();
    int lost = 0;
    if (player->Lives < _lives) lost = _lives - player->Lives;
    else if (_rolling && !player->Owner().ActiveInHierarchy()) lost = 1;
    _lives = player->Lives;
    _rolling = rolling;
    for (int i = 0; i < lost; ++i) {
        std::optional<HitPlace> place = PlaceOfHit(level);
        engine::Log::Info("Autoplay: life lost at {0}, group {1} of {2}, score {3}, speed factor {4}",
                          place ? place->tile : std::string("an unknown place"), place ? place->group : 0,
                          place ? place->groups : 0, level.Score(), player->timeRemaining);
    }
}

}  // namespace Bot
