#pragma once
// This frame's input: touches, the mouse and keys. Positions are screen pixels with the
// origin at the bottom-left corner and y up. Read it anywhere during the frame.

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

// What a backend feeds in. Events arrive between frames, in order; BeginFrame turns last
// frame's edges into steady state (Began -> Stationary, Ended touches leave).
class InputState {
public:
    void BeginFrame();
    void MouseMoved(Vector2 position);
    void MouseButtonChanged(int button, bool down);
    void KeyChanged(Key key, bool down);
    void TouchChanged(int fingerId, TouchPhase phase, Vector2 position);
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
    bool _keyDown[KeyCount] = {};
    bool _keyUp[KeyCount] = {};
};

}  // namespace engine
