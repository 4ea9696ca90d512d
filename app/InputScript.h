#pragma once
// Scripted input from a file (--script FILE): one event a line, played into the game at
// the frame it names, as if the player gave it.
//
//   # comments and blank lines are allowed
//   12 click PlayButton      press and release on the centre of the active UI object so named
//                            (the rest of the line is the name: "click Test Interstitial Close")
//   30 tap 270 480           a touch that begins and ends at x 270, y 480 (pixels from the
//                            bottom-left corner of the window, y up)
//   60 drag -120             a finger dragged 120 pixels to the left over six frames,
//                            starting at the centre of the screen
//   90 key Left down         a key goes down (or up); names as in platform/input/KeyNames.h
//   95 capture shots/run.png save the screen as drawn at the end of that frame as a PNG
//
// Frames count from 0, the first frame of the program. Lines need not be in frame order.
// Numbers of pixels are finite decimals; a tap or drag may reach past the screen's edge.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/ScriptedInput.h"

namespace app {

// A line that is not one of the forms above: the message names the file and the line.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ScriptEvent {
    enum class Kind { Click, Tap, Drag, Key, Capture };
    int frame = 0;
    Kind kind = Kind::Click;
    std::string objectName;        // Click: the object; Capture: the file
    engine::Vector2 position{0.0f};  // Tap; Drag: the sideways distance in x
    engine::Key key = engine::Key::None;
    bool down = false;
};

// Reads a script file; throws ScriptError. The events come sorted by frame (lines of one
// frame in their order in the file).
std::vector<ScriptEvent> ReadInputScript(const std::filesystem::path& file);
// The same from text, `name` standing for the file in messages.
std::vector<ScriptEvent> ParseInputScript(const std::string& text, const std::string& name);

// The captures among the events.
std::vector<ScriptEvent> CapturesOf(const std::vector<ScriptEvent>& events);

// Before frame `frame` runs: queues the input events of that frame (sorted events, as read)
// into a backend's scripted input, a tap's end and a drag's moves into the frames after
// it. `screenSize` places drags. Events are queued frame by frame so that a script that
// names a far frame holds nothing for the frames before it.
void QueueScriptFrame(const std::vector<ScriptEvent>& events, int frame, engine::Vector2Int screenSize,
                      engine::ScriptedInput& input);

}  // namespace app
