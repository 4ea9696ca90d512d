/*
 * Keeps one shared record of touches, mouse and keys, which InputState's event methods write and
 * Input's static methods read. Events set held states, which last, and down or up edges, which
 * last until the next BeginFrame. BeginFrame therefore has to run before a new frame's events are
 * fed in, or it would wipe their edges unread. A press and release between two calls leaves both
 * edges set and the held state false.
 */
#include "platform/input/Input.h"

#include <algorithm>

#include "platform/core/Errors.h"

namespace engine {

InputState& InputState::Current() {
    static InputState state;
    return state;
}

void InputState::BeginFrame() {
    // Finished touches stay listed for the frame that reports their end. They must leave before
    // the loop below, which would otherwise turn them back into Stationary ones.
    std::erase_if(_touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& touch : _touches) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = Vector2(0.0f);
    }
    std::fill(std::begin(_buttonDown), std::end(_buttonDown), false);
    std::fill(std::begin(_buttonUp), std::end(_buttonUp), false);
    std::fill(std::begin(_keyDown), std::end(_keyDown), false);
    std::fill(std::begin(_keyUp), std::end(_keyUp), false);
}

void InputState::MouseMoved(Vector2 position) {
    _mouse = position;
    _mousePresent = true;
}

void InputState::MouseButtonChanged(int button, bool down) {
    // A repeated report of the same state is dropped, so it makes no second edge.
    if (button < 0 || button >= ButtonCount || _buttonHeld[button] == down) return;
    _buttonHeld[button] = down;
    (down ? _buttonDown : _buttonUp)[button] = true;
}

void InputState::KeyChanged(Key key, bool down, KeySource source) {
    int index = static_cast<int>(key);
    if (index <= 0 || index >= KeyCount) return;
    auto bit = static_cast<unsigned char>(1u << static_cast<unsigned>(source));
    // Keyboard is bit 1 and Controller bit 2. With both holding, the value is 3; the keyboard
    // letting go leaves 2, so the key stays held without an up edge, and the controller letting go
    // then gives 0.
    _keyHolders[index] = static_cast<unsigned char>(down ? _keyHolders[index] | bit : _keyHolders[index] & ~bit);
    bool held = _keyHolders[index] != 0;
    if (_keyHeld[index] == held) return;
    _keyHeld[index] = held;
    (held ? _keyDown : _keyUp)[index] = true;
}

void InputState::TakeKeyDown(Key key) {
    int index = static_cast<int>(key);
    if (index <= 0 || index >= KeyCount) return;
    // The held state and its holders stay, so a repeated press makes no new edge before the key is
    // released.
    _keyDown[index] = false;
}

void InputState::TouchChanged(int fingerId, TouchPhase phase, Vector2 position) {
    auto found = std::find_if(_touches.begin(), _touches.end(), [&](const Touch& t) { return t.fingerId == fingerId; });
    if (phase == TouchPhase::Began) {
        // A finger id that starts again replaces its old entry and joins at the end, which keeps
        // ids unique and the list in order of pressing.
        if (found != _touches.end()) _touches.erase(found);
        _touches.push_back({fingerId, position, Vector2(0.0f), TouchPhase::Began});
        return;
    }
    if (found == _touches.end()) return;
    // Movement adds up over the frame: x going from 10 to 14 and then to 19 gives a delta of 9.
    // The difference must be taken before the position is overwritten.
    found->deltaPosition += position - found->position;
    found->position = position;
    // A touch that began this frame reports Began even if it also moved.
    if (found->phase == TouchPhase::Began && phase == TouchPhase::Moved) return;
    found->phase = phase;
}

// Resets touch support and the mouse's presence as well, and drops held keys without an up edge.
void InputState::Clear() { *this = InputState{}; }

int Input::TouchCount() { return static_cast<int>(InputState::Current()._touches.size()); }

Touch Input::GetTouch(int index) {
    const auto& touches = InputState::Current()._touches;
    if (index < 0 || index >= static_cast<int>(touches.size()))
        throw ArgumentOutOfRangeError("Touch index " + std::to_string(index) + " is out of range.");
    // Returns a copy, so a caller may keep it after the list changes.
    return touches[static_cast<std::size_t>(index)];
}

bool Input::TouchSupported() { return InputState::Current()._touchSupported; }

namespace {
// Checked before the arrays are indexed, so an unknown button reads as false.
bool ValidButton(int button) { return button >= 0 && button < 3; }
bool ValidKey(Key key) { return key > Key::None && key < Key::Count; }
}  // namespace

bool Input::MouseButtonDown(int button) { return ValidButton(button) && InputState::Current()._buttonDown[button]; }
bool Input::MouseButton(int button) { return ValidButton(button) && InputState::Current()._buttonHeld[button]; }
bool Input::MouseButtonUp(int button) { return ValidButton(button) && InputState::Current()._buttonUp[button]; }
Vector2 Input::MousePosition() { return InputState::Current()._mouse; }
bool Input::MousePresent() { return InputState::Current()._mousePresent; }

bool Input::KeyDown(Key key) { return ValidKey(key) && InputState::Current()._keyDown[static_cast<int>(key)]; }
bool Input::KeyHeld(Key key) { return ValidKey(key) && InputState::Current()._keyHeld[static_cast<int>(key)]; }
bool Input::KeyUp(Key key) { return ValidKey(key) && InputState::Current()._keyUp[static_cast<int>(key)]; }
// Counts mouse buttons as keys, but not touches; a press removed by TakeKeyDown no longer shows
// here.
bool Input::AnyKeyDown() {
    const auto& state = InputState::Current();
    return std::any_of(std::begin(state._keyDown), std::end(state._keyDown), [](bool b) { return b; }) ||
           std::any_of(std::begin(state._buttonDown), std::end(state._buttonDown), [](bool b) { return b; });
}

}  // namespace engine
