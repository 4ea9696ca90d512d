#pragma once
// Input for the headless backend: events queued for coming frames.
//
//   script.MouseMove({100, 200}).MouseDown();      // both in the next frame
//   script.ThenNextFrame().MouseMove({150, 200});  // the frame after
//   script.Click({540, 960});                      // down now, up one frame later
//
// Every call adds to the frame at the cursor; ThenNextFrame moves the cursor one frame
// on. Running a frame takes its events and moves the cursor back by one.

#include <deque>
#include <variant>
#include <vector>

#include "platform/input/Input.h"

namespace engine {

struct InputEvent {
    enum class Kind { MouseMove, MouseButton, Key, Touch, Pause, Quit };
    Kind kind;
    Vector2 position{0.0f};
    int code = 0;  // button, key, or finger id
    bool down = false;
    TouchPhase phase = TouchPhase::Began;
};

class ScriptedInput {
public:
    ScriptedInput& MouseMove(Vector2 position);
    ScriptedInput& MouseDown(int button = 0);
    ScriptedInput& MouseUp(int button = 0);
    ScriptedInput& KeyDown(Key key);
    ScriptedInput& KeyUp(Key key);
    // Down in this frame, up in the next.
    ScriptedInput& KeyPress(Key key);
    ScriptedInput& Touch(int fingerId, TouchPhase phase, Vector2 position);
    // Move there, press in this frame, release in the next.
    ScriptedInput& Click(Vector2 position, int button = 0);
    // The application loses (true) or regains (false) focus.
    ScriptedInput& Pause(bool paused);
    ScriptedInput& Quit();
    ScriptedInput& ThenNextFrame();

    // For the backend: the events of the frame that is starting.
    std::vector<InputEvent> TakeFrame();
    bool Empty() const { return _frames.empty(); }
    void Clear();

private:
    ScriptedInput& Add(InputEvent event);
    std::deque<std::vector<InputEvent>> _frames;
    std::size_t _cursor = 0;
};

}  // namespace engine
