#pragma once
// Engine-internal, for the window backend: the game controllers SDL knows (its
// game-controller API, which names the buttons the same on every make of pad), opened at
// start and whenever one is plugged in, closed when it is pulled out. Their buttons and
// left stick reach the game as keys (platform/input/ControllerKeys.h).
//
// SDL holds back presses and stick moves while no window of the program has the focus,
// so a controller does not steer a game in the background (SDL's hint
// SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS lifts that, as the tests do).

#include <unordered_map>

#include "platform/input/ControllerKeys.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class InputState;

class GameControllers {
public:
    // Starts SDL's game-controller subsystem and opens the controllers plugged in now.
    // Without the subsystem there are no controllers, and the game plays on without them.
    GameControllers();
    ~GameControllers();
    GameControllers(const GameControllers&) = delete;
    GameControllers& operator=(const GameControllers&) = delete;

    // Takes the controller events among SDL's; returns whether `event` was one.
    bool Handle(const SDL_Event& event, InputState& input);
    // The controllers open now.
    int Count() const { return static_cast<int>(_open.size()); }
    // Rumbles every open controller that can (strength 0..1); the others stay still.
    void Rumble(float strength, int milliseconds);

private:
    void Open(int deviceIndex);
    void Close(int instanceId, InputState& input);

    bool _started = false;
    std::unordered_map<int, _SDL_GameController*> _open;  // by SDL's instance id
    ControllerKeys _keys;
};

}  // namespace engine
