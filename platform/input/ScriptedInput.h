#pragma once
// Input for the headless backend: events queued for coming frames.
//
//   script.MouseMove({100, 200}).MouseDown();      // both in the next frame
//   script.ThenNextFrame().MouseMove({150, 200});  // the frame after
//   script.Click({540, 960});                      // down now, up one frame later
//   script.ClickOn("PlayButton");                  // the same at that object's centre
//
// Every call adds to the frame at the cursor; ThenNextFrame moves the cursor one frame
// on. Running a frame takes its events and moves the cursor back by one.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Input.h"

namespace engine {

struct InputEvent {
    enum class Kind { MouseMove, MouseButton, Key, Touch, Pause, Quit, PressOnObject };
    Kind kind;
    Vector2 position{0.0f};
    int code = 0;  // button, key, or finger id
    bool down = false;
    TouchPhase phase = TouchPhase::Began;
    std::string objectName;  // PressOnObject: where to press, found when the press happens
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
    // The same at the screen centre of the active object of that name, as it stands when
    // the press happens. An object that cannot be found then is a warning, and no press.
    ScriptedInput& ClickOn(std::string_view objectName, int button = 0);

    // Finds the screen centre of an object by name (the UI installs it).
    using ObjectLocator = std::function<std::optional<Vector2>(std::string_view objectName)>;
    static void SetObjectLocator(ObjectLocator locator);
    static std::optional<Vector2> Locate(std::string_view objectName);
    // The application loses (true) or regains (false) focus.
    ScriptedInput& Pause(bool paused);
    ScriptedInput& Quit();
    ScriptedInput& ThenNextFrame();
    // Moves the cursor to the frame `framesAhead` frames after the next one (0: the next
    // frame), for scripts written by frame number.
    ScriptedInput& AtFrame(std::size_t framesAhead);

    // For the backend: the events of the frame that is starting.
    std::vector<InputEvent> TakeFrame();
    // Takes the events of the frame that is starting and feeds them to `input`; a focus
    // change or a quit goes to `pause` and `quit`, which stay as they are otherwise.
    void ApplyFrame(InputState& input, std::optional<bool>& pause, bool& quit);
    bool Empty() const { return _frames.empty(); }
    void Clear();

private:
    ScriptedInput& Add(InputEvent event);
    std::deque<std::vector<InputEvent>> _frames;
    std::vector<InputEvent> _spare;  // a played frame's list, emptied, for the next frame
    std::size_t _cursor = 0;
};

}  // namespace engine
