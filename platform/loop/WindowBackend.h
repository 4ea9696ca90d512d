#pragma once
// The window backend: an SDL2 window with an OpenGL 3.3 core context (OpenGL ES 3.0 where
// only that is offered), real frame times, and SDL's input.
//
// Frames: the real time since the last frame, at most 1/3 s (a stall never turns into a
// leap of the game); the first frame and those of a hidden window count as one frame at
// the target rate (a page out of sight gets no frames: its first one back is not the
// time it was away). Present() swaps with vsync where the driver offers it and then waits
// out the rest of 1 / Application::TargetFrameRate() from the frame's start (-1: no
// waiting beyond vsync), asleep but for its last fraction of a millisecond. A frame that
// took longer than that is not waited after. A frame the renderer did not draw (the same
// as the one shown: RenderModule::ShowsLastFrame) is not swapped, and waits out its time
// at the target rate, or at 60 frames a second where vsync paced it.
//
// Input: positions become pixels of the drawable area from its bottom-left corner, y up.
// The mouse names the pixel under the cursor; touches (SDL's normalised finger
// positions) are scaled to pixels. The mouse events SDL makes up from touches are
// dropped, or one tap would press twice. Keys map to platform/input/Keys.h (Android's
// back button counts as Escape). Game controllers become keys too
// (platform/loop/GameControllers.h). Losing the focus or being hidden pauses, regaining or
// being shown resumes; closing the window quits.
//
// The window: resizable (the drawable size is the screen size of the next frame, and the
// UI's canvas scaler follows it); F11 switches between a window and desktop fullscreen.
// With rememberPlacement the size, place and fullscreen switch the player gives it are
// kept in the stored settings (platform/loop/WindowPlacement.h), each part once it has
// settled for half a second (fullscreen at once), and at the latest when the backend stops.
//
// Without a display SDL's offscreen driver (EGL, no window on screen) is tried before
// giving up; SDL_VIDEODRIVER=offscreen asks for it directly.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/core/Errors.h"
#include "platform/input/ScriptedInput.h"
#include "platform/loop/Backend.h"
#include "platform/loop/GameControllers.h"

namespace engine {

// The window or its OpenGL context cannot be made.
class DisplayError : public EngineError {
public:
    explicit DisplayError(const std::string& message) : EngineError(message) {}
};

class WindowBackend final : public Backend {
public:
    struct Settings {
        int width = 540;  // of the window (not fullscreen), in desktop coordinates
        int height = 960;
        // The top-left corner on the desktop; none, or one on no display: centred.
        std::optional<Vector2Int> position;
        bool fullscreen = false;  // desktop fullscreen
        std::string title = "Tube Runner";
        bool vsync = true;
        bool rememberPlacement = false;
        // Seconds of game time per frame whatever the clock says, and no pacing (captures
        // and tests that must see the same frames every run); 0: real time.
        double fixedFrameTime = 0.0;
        // A PNG file shown as the window's icon (task bars, window switchers); none: the
        // desktop's default.
        std::string iconFile;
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
    void Stop() override;

    // The SDL video driver in use ("x11", "wayland", "offscreen").
    const std::string& VideoDriver() const { return _driver; }
    bool Offscreen() const { return _driver == "offscreen"; }
    bool Vsync() const { return _vsync; }

    bool Fullscreen() const;
    // Switches between desktop fullscreen and the window (what F11 does).
    void SetFullscreen(bool fullscreen);
    // The window's size and top-left corner in desktop coordinates (not the drawable's pixels).
    Vector2Int WindowSize() const;
    Vector2Int WindowPosition() const;
    // The game controllers open now (none before the first frame has been shown).
    int ControllerCount() const { return _controllers ? _controllers->Count() : 0; }

    ScriptedInput& Script() override { return _script; }
    // The OpenGL renderer, on the window's context.
    std::unique_ptr<GlRenderer> CreateRenderer() override;
    bool ShowsOverlay() const override { return true; }
    std::string DisplayDescription() const override { return _driver + " video" + (_vsync ? ", vsync" : ""); }

    // The longest frame time handed to the game, in seconds.
    static constexpr double MaxFrameTime = 1.0 / 3.0;

    // Tells the player of a failure that stops the program before its window opens, in a
    // dialog of the desktop's (for a start from a launcher, which shows no error output),
    // and returns once it is closed. False when there is no desktop to show it on.
    static bool ShowError(const std::string& title, const std::string& message);

private:
    struct Window;
    bool Open(const Settings& settings, std::string& problem);
    Vector2 ToScreen(float windowX, float windowY) const;
    int FingerSlot(std::int64_t finger, bool began);
    void HandleWindowEvent(int what);
    bool InWindowedState() const;
    void StorePlacement(bool settledOnly);
    static void WaitUntil(std::uint64_t deadline);

    std::unique_ptr<Window> _window;
    ScriptedInput _script;
    double _fixedFrameTime = 0.0;
    std::string _driver;
    bool _vsync = false;
    std::uint64_t _lastFrame = 0;  // performance counter at the start of the last frame
    std::uint64_t _frameStart = 0;  // ... and of this one
    std::uint64_t _nextDeadline = 0;
    bool _hidden = false;  // since SDL's hidden event, until its shown one
    std::unordered_map<std::int64_t, int> _fingers;  // SDL finger -> our small finger id
    std::unique_ptr<GameControllers> _controllers;

    // The size last seen in windowed mode, which leaving fullscreen restores; the size and
    // place last stored, and whether a change waits to be stored.
    Vector2Int _windowedSize{0};
    bool _rememberPlacement = false;
    Vector2Int _storedSize{0}, _storedPosition{0};
    std::uint64_t _placementChangedAt = 0;  // SDL ticks of the last unstored change, 0: none
};

}  // namespace engine
