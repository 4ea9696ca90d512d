/*
 * Keeps the connected controllers open and passes their input on as key changes. Handle receives
 * SDL's events: arrivals and removals change _open, while buttons and the left stick go to _keys,
 * which gets the InputState along with them. _open decides whose input counts, and events from a
 * controller missing there are swallowed. A device is named by its index until it is opened and by
 * its instance id from then on.
 */
#include "platform/loop/GameControllers.h"

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/input/Input.h"

namespace engine {
namespace {

// Count stands for an unused button and is passed on like the others, so ControllerKeys has to
// accept it.
ControllerButton ButtonOf(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return ControllerButton::A;
        case SDL_CONTROLLER_BUTTON_B: return ControllerButton::B;
        case SDL_CONTROLLER_BUTTON_START: return ControllerButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return ControllerButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return ControllerButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return ControllerButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return ControllerButton::DpadRight;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return ControllerButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return ControllerButton::DpadDown;
        default: return ControllerButton::Count;  // not one the game uses
    }
}

}  // namespace

GameControllers::GameControllers() {
    // On failure _started stays false, and the destructor then does not quit a subsystem that
    // never started.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Info("No game controllers: {0}", SDL_GetError());
        return;
    }
    _started = true;
    // SDL also announces these with an "added" event; Open takes each one once.
    for (int index = 0; index < SDL_NumJoysticks(); ++index) Open(index);
}

GameControllers::~GameControllers() {
    if (!_started) return;
    // Controllers are closed while their subsystem still runs.
    for (auto& [id, controller] : _open) SDL_GameControllerClose(controller);
    _open.clear();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void GameControllers::Open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;  // a joystick SDL has no button names for
    int id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A negative id is SDL's error value. Opening a device twice would raise SDL's reference
    // count, while Close gives back just one.
    if (id < 0 || _open.contains(id)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::Warning("The game controller \"{0}\" cannot be used: {1}", SDL_GameControllerNameForIndex(deviceIndex),
                     SDL_GetError());
        return;
    }
    _open[id] = controller;
    const char* name = SDL_GameControllerName(controller);
    Log::Info("Game controller connected: {0}", name ? name : "unnamed");
}

void GameControllers::Rumble(float strength, int milliseconds) {
    // Strength must stay within 0 to 1, or the result does not fit 16 bits. At 0.5 the level is
    // 32767 and the second motor gets 16383.
    const auto level = static_cast<Uint16>(strength * 65535.0f);
    // The low-frequency motor carries the thump, the high one a lighter buzz on top.
    for (auto& [id, controller] : _open)
        SDL_GameControllerRumble(controller, level, static_cast<Uint16>(level / 2), static_cast<Uint32>(milliseconds));
}

void GameControllers::Close(int instanceId, InputState& input) {
    auto found = _open.find(instanceId);
    if (found == _open.end()) return;
    SDL_GameControllerClose(found->second);
    _open.erase(found);
    // Once the entry is erased, Handle drops that controller's later events, button releases
    // included, so _keys has to learn of the loss here.
    _keys.Disconnected(instanceId, input);
    Log::Info("Game controller disconnected");
}

bool GameControllers::Handle(const SDL_Event& event, InputState& input) {
    switch (event.type) {
        // SDL puts a device index in which for an added device, but an instance id for a removed
        // one.
        case SDL_CONTROLLERDEVICEADDED: Open(event.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: Close(event.cdevice.which, input); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (_open.contains(event.cbutton.which))
                _keys.ButtonChanged(event.cbutton.which, ButtonOf(event.cbutton.button), event.type == SDL_CONTROLLERBUTTONDOWN, input);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (!_open.contains(event.caxis.which)) return true;
            // The raw range is -32768 to 32767, so a full push left gives slightly less than -1.
            // Other axes are consumed without effect.
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                _keys.StickMoved(event.caxis.which, static_cast<float>(event.caxis.value) / 32767.0f, input);
            else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                _keys.StickMovedVertically(event.caxis.which, static_cast<float>(event.caxis.value) / 32767.0f, input);
            return true;
        default: return false;
    }
}

}  // namespace engine
