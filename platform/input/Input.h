#pragma once
// This frame's input: touches, the mouse and keys. Positions are screen pixels with the
// origin at the bottom-left corner and y up. Read it anywhere during the frame.
//
// Game controllers need no code of their own: the window backend turns them into keys
// (platform/input/ControllerKeys.h), so a game that reads these keys plays with both:
//
//   Left, Right   the left stick pushed past its dead zone, a shoulder button or the
//                 d-pad: held as long as an arrow key would be (steering at its rate)
//   Enter         the A button: the UI's submit (the default button of the panel on top)
//   Escape        the B button: back, as the phone's back button and the Escape key
//   Pause         the Start button (and the keyboard's Pause key)
//
// A key is held while any of its sources (the keyboard, any controller) holds it; it goes
// down when the first one presses it and up when the last one lets go.

#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Keys.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0.0f};
    Vector2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static int TouchCount();
    // Touches in the order their fingers went down.
    static Touch GetTouch(int index);
    static bool TouchSupported();

    // Buttons: 0 primary, 1 secondary, 2 middle.
    static bool MouseButtonDown(int button);  // went down this frame
    static bool MouseButton(int button);      // held
    static bool MouseButtonUp(int button);    // went up this frame
    static Vector2 MousePosition();
    static bool MousePresent();

    static bool KeyDown(Key key);  // went down this frame
    static bool KeyHeld(Key key);
    static bool KeyUp(Key key);    // went up this frame
    static bool AnyKeyDown();
};

// Who holds a key down.
enum class KeySource { Keyboard, Controller };

// What a backend feeds in. Events arrive between frames, in order; BeginFrame turns last
// frame's edges into steady state (Began -> Stationary, Ended touches leave).
class InputState {
public:
    void BeginFrame();
    void MouseMoved(Vector2 position);
    void MouseButtonChanged(int button, bool down);
    void KeyChanged(Key key, bool down, KeySource source = KeySource::Keyboard);
    void TouchChanged(int fingerId, TouchPhase phase, Vector2 position);
    // Takes this frame's press of `key` away from the game (something above it, a
    // full-screen ad, has answered it); the key still reads held until it goes up.
    void TakeKeyDown(Key key);
    void SetTouchSupported(bool supported) { _touchSupported = supported; }
    void Clear();

    static InputState& Current();

private:
    friend class Input;
    static constexpr int ButtonCount = 3;
    static constexpr int KeyCount = static_cast<int>(Key::Count);
    std::vector<Touch> _touches;
    Vector2 _mouse{0.0f};
    bool _mousePresent = false;
    bool _touchSupported = false;
    bool _buttonHeld[ButtonCount] = {};
    bool _buttonDown[ButtonCount] = {};
    bool _buttonUp[ButtonCount] = {};
    bool _keyHeld[KeyCount] = {};
    unsigned char _keyHolders[KeyCount] = {};  // one bit per KeySource
    bool _keyDown[KeyCount] = {};
    bool _keyUp[KeyCount] = {};
};

}  // namespace engine
