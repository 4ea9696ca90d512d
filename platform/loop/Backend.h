#pragma once
// The platform contract: what every backend (window, headless) provides to the frame
// loop. A phone build would add a backend here and change no game code.

#include <optional>

#include "platform/core/Math.h"

namespace engine {

class InputState;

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
};

}  // namespace engine
