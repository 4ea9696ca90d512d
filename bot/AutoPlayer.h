#pragma once
// Bot::AutoPlayer: plays the game as a person would, and only through the input a person
// has: presses and drags of the pointer, played into the backend's scripted input one
// frame ahead. The program adds it (--autoplay) to an object kept across scenes.
//
// On the screens it presses what a player presses to keep playing: the menu's play
// button once the menu has settled, the close buttons of ads once they are offered,
// "later" on the rating prompt, the close button of the update prompt, resume when the
// game is paused, the continue button while a rewarded video is available and continues
// are left, else the restart button of the game-over screen, and the tutorial's done
// button. It waits half a second after each press, as the screens animate.
//
// In a run it looks at the tube ahead each frame (TubeSurvey), plans the ball's way
// around the obstacles and through the coins that are safe to take (TubePlanner), and
// drags by the sweep the plan asks for next: a held mouse steers by how far it moves in a
// frame. A drag that would leave the middle of the screen lifts and presses again at the
// centre.
//
// Each run that starts is logged ("Autoplay: run 3 started"), and each that ends (the
// restart pressed on the game-over screen) with its
// score, its length in seconds of game time, its continues and the score of its first
// game over ("Autoplay: run 3 ended: score 141, 157.2 s, 4 continues, first game over at
// 62"), and the first game over of each run when it comes ("Autoplay: run 3: first game
// over at score 62, 88.5 s"). Each life lost is logged with where it went ("Autoplay: life lost at
// TileDoubleGate, group 2 of 2, score 41, speed factor 20"; HitReport.h).

#include <string_view>

#include "bot/TubePlanner.h"
#include "bot/TubeSurvey.h"
#include "level/LevelCreator.h"
#include "platform/input/ScriptedInput.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "run/LevelManager.h"

namespace Bot {

class AutoPlayer : public engine::Behaviour {
public:
    // Where the bot's input goes: the scripted input of the backend that runs the game.
    // Without one the bot does nothing.
    void UseInput(engine::ScriptedInput* input) { _input = input; }

    // A weaker bot, for figures of how hard the game is for a person: it reads the tube
    // only up to where its fog begins (PERSON_SIGHT units ahead), and what comes into
    // sight there only `reactionSeconds` later, as a player who needs that long to see
    // what to do and start it. Its planning is the same.
    static constexpr float PERSON_SIGHT = 45.0f;  // the fog's start (materials/Tube.json)
    void PlayAsAPerson(float reactionSeconds) { _reaction = reactionSeconds; }

    // The runs that have ended, and the frame on which the bot first pressed play (-1:
    // not yet).
    int RunsEnded() const { return _runsEnded; }
    int FirstPlayFrame() const { return _firstPlayFrame; }
    // Frames steered in runs, and how many of them made a new plan.
    int SteeredFrames() const { return _steeredFrames; }
    int Plans() const { return _plans; }

    // Whether the menu is up, settled and uncovered: the first frame that can take a click.
    static bool MenuTakesClicks();

protected:
    void OnLateUpdate() override;

private:
    bool InRun(const Game::LevelManager* level) const;
    void Steer(Game::LevelManager& level);
    bool NeedsPlan(const Steering& steering) const;
    void Drag(float pixels);
    void LiftPointer();
    void UseScreens();
    bool Press(std::string_view objectName);
    bool PressOnGameOver();
    void FollowRun(Game::LevelManager* level);
    void NoteLostLives(const Game::LevelManager& level);

    engine::ScriptedInput* _input = nullptr;
    float _reaction = -1.0f;  // below 0: the bot sees all it can and reacts at once
    engine::Ref<LevelCreator> _creator;
    TubeSurvey _survey;
    TubePlanner _planner;
    // The plan being played: frames since it was made (-1: none), and what the survey
    // showed then.
    int _framesIntoPlan = -1;
    std::size_t _plannedHazards = 0;
    std::size_t _plannedCoins = 0;
    int _plans = 0;
    int _steeredFrames = 0;
    bool _pointerDown = false;
    engine::Vector2 _pointer{0.0f};
    int _nextPressFrame = 0;
    int _firstPlayFrame = -1;

    // The run being followed, for the log.
    engine::Ref<Game::LevelManager> _level;
    Game::LevelManager::State _state = Game::LevelManager::State::None;
    float _runStart = 0.0f;
    float _lastAlive = 0.0f;  // the last time the ball was rolling
    int _runsEnded = 0;
    int _firstGameOverScore = -1;
    int _lives = 0;         // the ball's lives when last seen
    bool _rolling = false;  // whether the ball was active and shown when last seen
};

}  // namespace Bot
