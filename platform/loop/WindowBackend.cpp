#include "platform/loop/WindowBackend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/PlatformTraits.h"
#include "platform/input/Haptics.h"
#include "platform/input/Input.h"
#include "platform/loop/WindowPlacement.h"
#include "platform/loop/WindowPlatform.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderModule.h"

namespace engine {
namespace {

Key KeyOf(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code) {
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_PAUSE: return Key::Pause;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return Key::Shift;
        default: return Key::None;
    }
}

int ButtonOf(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

// How long a window must keep its size and place before they are stored, in milliseconds:
// dragging an edge sends a stream of changes, of which only the last one matters.
constexpr std::uint64_t PlacementSettleTime = 500;

// Where the window goes: the asked place when enough of the window would be seen there on
// one of the displays connected now (a display may have gone since it was stored), else
// the centre of the first display.
SDL_Point WindowOrigin(const std::optional<Vector2Int>& asked, int width, int height) {
    SDL_Point centred{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED)};
    if (!asked) return centred;
    constexpr int Seen = 64;  // pixels of the window, across and down, that must be on a display
    SDL_Rect window{asked->x, asked->y, width, height};
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect bounds, shared;
        if (SDL_GetDisplayBounds(display, &bounds) == 0 && SDL_IntersectRect(&window, &bounds, &shared) &&
            shared.w >= std::min(Seen, width) && shared.h >= std::min(Seen, height))
            return {asked->x, asked->y};
    }
    return centred;
}

}  // namespace

struct WindowBackend::Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

WindowBackend::WindowBackend(Settings settings)
    : _window(std::make_unique<Window>()), _fixedFrameTime(settings.fixedFrameTime) {
    // Desktops match a window to its menu entry (and so to its icon) by the window's class,
    // which is the entry's name: the package identifier. An explicit environment still wins.
    if (const std::string& identifier = Application::Identifier(); !identifier.empty()) {
        SDL_setenv("SDL_VIDEO_X11_WMCLASS", identifier.c_str(), 0);
        SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", identifier.c_str(), 0);
    }
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    bool askedOffscreen = asked && std::string(asked) == "offscreen";
    std::string problem;
    if (Open(settings, problem)) {
        // SDL falls back on its own when it finds no display.
        if (Offscreen() && !askedOffscreen) Log::Warning("There is no display; the game draws offscreen, invisibly");
    } else if (askedOffscreen) {
        throw DisplayError(problem);
    } else {
        // No display (or no OpenGL on it): draw offscreen, which still runs the game.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        std::string offscreenProblem;
        if (!Open(settings, offscreenProblem))
            throw DisplayError(problem + "; drawing offscreen failed too: " + offscreenProblem);
        Log::Warning("No window can be shown ({0}); the game draws offscreen, invisibly", problem);
    }
    _rememberPlacement = settings.rememberPlacement;
    _windowedSize = {settings.width, settings.height};
    _storedSize = _windowedSize;
    _storedPosition = WindowPosition();
}

bool WindowBackend::Open(const Settings& settings, std::string& problem) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        problem = std::string("no video device (") + SDL_GetError() + ")";
        return false;
    }
    for (const WindowPlatform::ContextKind& kind : WindowPlatform::ContextKinds()) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kind.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_Point origin = WindowOrigin(settings.position, settings.width, settings.height);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), origin.x, origin.y, settings.width, settings.height, flags);
        if (!window) {
            problem = std::string("no window (") + SDL_GetError() + ")";
            continue;
        }
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (!context) {
            problem = std::string("no OpenGL 3.3 or OpenGL ES 3.0 context (") + SDL_GetError() + ")";
            SDL_DestroyWindow(window);
            continue;
        }
        SDL_GL_MakeCurrent(window, context);
        WindowPlatform::SetIcon(window, settings.iconFile);
        _window->window = window;
        _window->context = context;
        _driver = SDL_GetCurrentVideoDriver();
        // The browser's animation frames pace a page (platform/loop/WebMainLoop.h).
        _vsync = PlatformTraits::HostRunsFrames || (settings.vsync && SDL_GL_SetSwapInterval(1) == 0);
        if (!_vsync) SDL_GL_SetSwapInterval(0);
        return true;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
}

WindowBackend::~WindowBackend() {
    Haptics::SetRumbleSink(nullptr);
    _controllers.reset();
    if (_window->context) SDL_GL_DeleteContext(_window->context);
    if (_window->window) SDL_DestroyWindow(_window->window);
    if (_window->window) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// ---- Frames

double WindowBackend::NextFrameTime() {
    if (_fixedFrameTime > 0.0) return _fixedFrameTime;
    std::uint64_t now = SDL_GetPerformanceCounter();
    _frameStart = now;
    // The first frame, and those of a hidden window: a page that was hidden got no frames
    // at all, and its first one back would otherwise hand the game the whole time away.
    if (_lastFrame == 0 || _hidden) {
        _lastFrame = now;
        int target = Application::TargetFrameRate();
        return 1.0 / (target > 0 ? target : 60);
    }
    double seconds = static_cast<double>(now - _lastFrame) / static_cast<double>(SDL_GetPerformanceFrequency());
    _lastFrame = now;
    return std::min(seconds, MaxFrameTime);
}

void WindowBackend::Present() {
    // A frame the same as the last one was not drawn: the window shows it still.
    const RenderModule* rendering = RenderModule::Current();
    const bool drawn = !rendering || !rendering->ShowsLastFrame();
    if (drawn) SDL_GL_SwapWindow(_window->window);
    // The controllers open once the first frame is up: SDL's search for them takes a few
    // milliseconds that the window's first picture does not wait for. Those plugged in
    // already are there for the next frame's input.
    if (!_controllers) {
        _controllers = std::make_unique<GameControllers>();
        Haptics::SetRumbleSink([controllers = _controllers.get()](float strength, int milliseconds) {
            controllers->Rumble(strength, milliseconds);
        });
    }
    if constexpr (PlatformTraits::HostRunsFrames) return;  // a page never waits: the browser calls the next frame when it is due
    // SDL's offscreen driver swaps nothing, so nothing waits for a frame to be drawn: a run
    // without pacing (a fixed frame time) would queue frames in the software driver without
    // end, a megabyte and more each. Waiting for each frame there keeps one in flight, as a
    // swap does.
    if (Offscreen() && drawn) {
        using Finish = void (*)();
        static const auto finish = reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFinish"));
        if (finish) finish();
    }
    int target = Application::TargetFrameRate();
    // Without a swap nothing waits for the display's refresh: the frame waits for its time.
    if (target <= 0 && !drawn) target = 60;
    if (target <= 0 || _fixedFrameTime > 0.0 || _frameStart == 0) {
        _nextDeadline = 0;
        return;
    }
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    const std::uint64_t period = frequency / static_cast<std::uint64_t>(target);
    const std::uint64_t now = SDL_GetPerformanceCounter();
    // Frames keep a steady beat of one period from start to start, beginning after the
    // first frame has been shown. A frame that ran past its beat (one that compiled
    // shaders, say) is followed at once, and the beat starts again from it, instead of
    // hurrying the next ones.
    if (_nextDeadline == 0) {
        _nextDeadline = now;
        return;
    }
    _nextDeadline = _nextDeadline + period >= now ? _nextDeadline + period : _frameStart + period;
    WaitUntil(_nextDeadline);
}

// Sleeps until shortly before `deadline` (performance counter ticks) and spins through
// the rest: sleeping wakes up late by the system's timer slack, spinning costs a core.
void WindowBackend::WaitUntil(std::uint64_t deadline) {
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    constexpr double SpinSeconds = 0.0003;
    for (std::uint64_t now = SDL_GetPerformanceCounter(); now < deadline; now = SDL_GetPerformanceCounter()) {
        double seconds = static_cast<double>(deadline - now) / ticksPerSecond;
        if (seconds > SpinSeconds) std::this_thread::sleep_for(std::chrono::duration<double>(seconds - SpinSeconds));
        else std::this_thread::yield();
    }
}

void WindowBackend::Stop() { StorePlacement(false); }

// ---- The window

bool WindowBackend::Fullscreen() const { return (SDL_GetWindowFlags(_window->window) & SDL_WINDOW_FULLSCREEN) != 0; }

void WindowBackend::SetFullscreen(bool fullscreen) {
    if (fullscreen == Fullscreen()) return;
    // A resize just before is stored now: in fullscreen the window's size is the desktop's.
    StorePlacement(false);
    if (SDL_SetWindowFullscreen(_window->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("The window cannot switch {0} fullscreen: {1}", fullscreen ? "to" : "from", SDL_GetError());
        return;
    }
    // Window managers give the window its size back; drivers without one (offscreen) do not.
    if (!fullscreen && WindowSize() != _windowedSize) SDL_SetWindowSize(_window->window, _windowedSize.x, _windowedSize.y);
    if (_rememberPlacement) WindowPlacement::StoreFullscreen(fullscreen);
}

Vector2Int WindowBackend::WindowSize() const {
    int width = 0, height = 0;
    SDL_GetWindowSize(_window->window, &width, &height);
    return {width, height};
}

Vector2Int WindowBackend::WindowPosition() const {
    int x = 0, y = 0;
    SDL_GetWindowPosition(_window->window, &x, &y);
    return {x, y};
}

bool WindowBackend::InWindowedState() const {
    return (SDL_GetWindowFlags(_window->window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) == 0;
}

void WindowBackend::HandleWindowEvent(int what) {
    if (what != SDL_WINDOWEVENT_SIZE_CHANGED && what != SDL_WINDOWEVENT_MOVED) return;
    if (what == SDL_WINDOWEVENT_SIZE_CHANGED && InWindowedState()) _windowedSize = WindowSize();
    if (_rememberPlacement) _placementChangedAt = std::max<std::uint64_t>(SDL_GetTicks64(), 1);
}

// Stores the parts of the windowed placement that changed since they were last seen. A
// fullscreen, maximised or minimised window has no placement of its own to keep.
void WindowBackend::StorePlacement(bool settledOnly) {
    if (_placementChangedAt == 0) return;
    if (settledOnly && SDL_GetTicks64() - _placementChangedAt < PlacementSettleTime) return;
    _placementChangedAt = 0;
    if (!InWindowedState()) return;
    if (Vector2Int size = WindowSize(); size != _storedSize) {
        WindowPlacement::StoreSize(size);
        _storedSize = size;
    }
    if (Vector2Int position = WindowPosition(); position != _storedPosition) {
        WindowPlacement::StorePosition(position);
        _storedPosition = position;
    }
}

Vector2Int WindowBackend::ScreenSize() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(_window->window, &width, &height);
    return {width, height};
}

// ---- Input

Vector2 WindowBackend::ToScreen(float windowX, float windowY) const {
    int windowWidth = 1, windowHeight = 1;
    SDL_GetWindowSize(_window->window, &windowWidth, &windowHeight);
    Vector2Int drawable = ScreenSize();
    float scaleX = static_cast<float>(drawable.x) / static_cast<float>(std::max(windowWidth, 1));
    float scaleY = static_cast<float>(drawable.y) / static_cast<float>(std::max(windowHeight, 1));
    return {windowX * scaleX, static_cast<float>(drawable.y) - 1.0f - windowY * scaleY};
}

int WindowBackend::FingerSlot(std::int64_t finger, bool began) {
    auto found = _fingers.find(finger);
    if (found != _fingers.end()) return found->second;
    if (!began) return -1;
    int id = 0;
    while (std::any_of(_fingers.begin(), _fingers.end(), [&](const auto& entry) { return entry.second == id; })) ++id;
    _fingers[finger] = id;
    return id;
}

void WindowBackend::PollEvents(InputState& input, FrameRequests& requests) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT: requests.quit = true; break;
            case SDL_WINDOWEVENT:
                // A hidden window (minimised, or a page out of sight) pauses as a lost focus does.
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_HIDDEN)
                    requests.pause = true;
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || event.window.event == SDL_WINDOWEVENT_SHOWN)
                    requests.pause = false;
                if (event.window.event == SDL_WINDOWEVENT_HIDDEN) _hidden = true;
                // The window's pixels may be gone: the next frame draws them whatever it holds.
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
                    event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    if (RenderModule* rendering = RenderModule::Current()) rendering->RedrawNextFrame();
                if (event.window.event == SDL_WINDOWEVENT_SHOWN) _hidden = false;
                HandleWindowEvent(event.window.event);
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which == SDL_TOUCH_MOUSEID) break;
                input.MouseMoved(ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (event.button.which == SDL_TOUCH_MOUSEID) break;
                input.MouseMoved(ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
                input.MouseButtonChanged(ButtonOf(event.button.button), event.type == SDL_MOUSEBUTTONDOWN);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // made up from the mouse
                int id = FingerSlot(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
                if (id < 0) break;
                Vector2Int size = ScreenSize();
                Vector2 position(event.tfinger.x * static_cast<float>(size.x), (1.0f - event.tfinger.y) * static_cast<float>(size.y));
                TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                                   : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                : TouchPhase::Moved;
                input.SetTouchSupported(true);
                input.TouchChanged(id, phase, position);
                if (phase == TouchPhase::Ended) _fingers.erase(event.tfinger.fingerId);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (event.key.repeat) break;
                if (event.key.keysym.sym == SDLK_F11 && event.type == SDL_KEYDOWN) SetFullscreen(!Fullscreen());
                if (Key key = KeyOf(event.key.keysym.sym); key != Key::None) input.KeyChanged(key, event.type == SDL_KEYDOWN);
                break;
            default:
                if (_controllers) _controllers->Handle(event, input);
                break;
        }
    }
    StorePlacement(true);
    _script.ApplyFrame(input, requests.pause, requests.quit);
}

std::unique_ptr<GlRenderer> WindowBackend::CreateRenderer() { return std::make_unique<GlRenderer>(); }

}  // namespace engine
