#pragma once
// The window backend: an SDL2 window with an OpenGL 3.3 core context (OpenGL ES 3.0 where
// only that is offered), real frame times, and SDL's input.
//
// Frames: the real time since the last frame, at most 1/3 s (a stall never turns into a
// leap of the game). Present() swaps with vsync where the driver offers it and then waits
// out the rest of 1 / Application::TargetFrameRate() (-1: no waiting beyond vsync).
//
// Input: positions become pixels of the drawable area from its bottom-left corner, y up.
// The mouse names the pixel under the cursor; touches (SDL's normalised finger
// positions) are scaled to pixels. The mouse events SDL makes up from touches are
// dropped, or one tap would press twice. Keys map to platform/input/Keys.h (Android's
// back button counts as Escape). Losing the focus pauses, regaining it resumes; closing
// the window quits.
//
// Without a display SDL's offscreen driver (EGL, no window on screen) is tried before
// giving up; SDL_VIDEODRIVER=offscreen asks for it directly.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/Errors.h"
#include "platform/input/ScriptedInput.h"
#include "platform/loop/Backend.h"

namespace engine {

// The window or its OpenGL context cannot be made.
class DisplayError : public EngineError {
public:
    explicit DisplayError(const std::string& message) : EngineError(message) {}
};

class WindowBackend final : public Backend {
public:
    struct Settings {
        int width = 540;
        int height = 960;
        std::string title = "Tube Runner";
        bool vsync = true;
        // Seconds of game time per frame whatever the clock says, and no pacing (captures
        // and tests that must see the same frames every run); 0: real time.
        double fixedFrameTime = 0.0;
    };
    // Opens the window and makes its context current; throws DisplayError.
    explicit WindowBackend(Settings settings);
    ~WindowBackend() override;

    const char* Name() const override { return "window"; }
    bool Headless() const override { return false; }
    double NextFrameTime() override;
    void PollEvents(InputState& input, FrameRequests& requests) override;
    Vector2Int ScreenSize() const override;
    void Present() override;

    // The SDL video driver in use ("x11", "wayland", "offscreen").
    const std::string& VideoDriver() const { return _driver; }
    bool Offscreen() const { return _driver == "offscreen"; }
    bool Vsync() const { return _vsync; }

    // Input to play into the window as if the player gave it, frame by frame, after
    // whatever the window itself received (demos, captures and tests of the window).
    ScriptedInput& Script() { return _script; }

    // The longest frame time handed to the game, in seconds.
    static constexpr double MaxFrameTime = 1.0 / 3.0;

private:
    struct Window;
    bool Open(const Settings& settings, std::string& problem);
    Vector2 ToScreen(float windowX, float windowY) const;
    int FingerSlot(std::int64_t finger, bool began);

    std::unique_ptr<Window> _window;
    ScriptedInput _script;
    double _fixedFrameTime = 0.0;
    std::string _driver;
    bool _vsync = false;
    std::uint64_t _lastFrame = 0;  // performance counter at the start of the last frame
    std::uint64_t _nextDeadline = 0;
    std::unordered_map<std::int64_t, int> _fingers;  // SDL finger -> our small finger id
};

}  // namespace engine
