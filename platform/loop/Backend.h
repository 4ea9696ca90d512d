#pragma once
// The platform contract: what every backend (window, headless) provides to the frame
// loop and to the program that runs it. A phone build would add a backend here and change
// no game code, and the program reaches every backend only through this class.

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Math.h"

namespace engine {

class GlRenderer;
class InputState;
class ScriptedInput;

// What the platform asked of the application since the last frame.
struct FrameRequests {
    bool quit = false;
    std::optional<bool> pause;  // focus lost (true) or regained (false)
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* Name() const = 0;
    virtual bool Headless() const = 0;

    // Called once before the first frame.
    virtual void Start() {}
    // The real time of the frame that is starting, in seconds.
    virtual double NextFrameTime() = 0;
    // Feeds the input events that arrived since the last frame, in order.
    virtual void PollEvents(InputState& input, FrameRequests& requests) = 0;
    // The drawable size in pixels.
    virtual Vector2Int ScreenSize() const = 0;
    // Shows the frame that was drawn and waits for the next one (frame pacing).
    virtual void Present() {}
    // Called once after the last frame.
    virtual void Stop() {}

    // Input to play in as if the player gave it, frame by frame, after whatever the device
    // itself received (scripts, the bot, captures and tests).
    virtual ScriptedInput& Script() = 0;
    // The renderer that draws this backend's frames, made once when rendering is installed;
    // none where nothing is shown (the draw steps still run, without pixels).
    virtual std::unique_ptr<GlRenderer> CreateRenderer();
    // Whether someone sees the frames, who can then open the debug overlay over them; and
    // what shows them, for the log ("x11 video, vsync").
    virtual bool ShowsOverlay() const { return false; }
    virtual std::string DisplayDescription() const { return {}; }
};

}  // namespace engine
