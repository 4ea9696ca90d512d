#include "platform/loop/WindowBackend.h"

#include <SDL.h>

#include <algorithm>
#include <thread>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"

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
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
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

// The contexts we can draw with, most wanted first.
struct ContextKind {
    int profile, major, minor;
};
#ifdef __EMSCRIPTEN__
constexpr ContextKind ContextKinds[] = {{SDL_GL_CONTEXT_PROFILE_ES, 3, 0}};  // WebGL 2
#else
constexpr ContextKind ContextKinds[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3}, {SDL_GL_CONTEXT_PROFILE_ES, 3, 0}};
#endif

}  // namespace

struct WindowBackend::Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

WindowBackend::WindowBackend(Settings settings) : _window(std::make_unique<Window>()) {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    bool askedOffscreen = asked && std::string(asked) == "offscreen";
    std::string problem;
    if (Open(settings, problem)) {
        // SDL falls back on its own when it finds no display.
        if (Offscreen() && !askedOffscreen) Log::Warning("There is no display; the game draws offscreen, invisibly");
        return;
    }
    if (askedOffscreen) throw DisplayError(problem);
    // No display (or no OpenGL on it): draw offscreen, which still runs the game.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    std::string offscreenProblem;
    if (Open(settings, offscreenProblem)) {
        Log::Warning("No window can be shown ({0}); the game draws offscreen, invisibly", problem);
        return;
    }
    throw DisplayError(problem + "; drawing offscreen failed too: " + offscreenProblem);
}

bool WindowBackend::Open(const Settings& settings, std::string& problem) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        problem = std::string("no video device (") + SDL_GetError() + ")";
        return false;
    }
    for (const ContextKind& kind : ContextKinds) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kind.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                                              settings.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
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
        _window->window = window;
        _window->context = context;
        _driver = SDL_GetCurrentVideoDriver();
#ifdef __EMSCRIPTEN__
        _vsync = true;  // the browser's animation frames pace the page (platform/loop/WebMainLoop.h)
#else
        _vsync = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
        if (!_vsync) SDL_GL_SetSwapInterval(0);
#endif
        return true;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
}

WindowBackend::~WindowBackend() {
    if (_window->context) SDL_GL_DeleteContext(_window->context);
    if (_window->window) SDL_DestroyWindow(_window->window);
    if (_window->window) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// ---- Frames

double WindowBackend::NextFrameTime() {
    std::uint64_t now = SDL_GetPerformanceCounter();
    if (_lastFrame == 0) {
        _lastFrame = now;
        int target = Application::TargetFrameRate();
        return 1.0 / (target > 0 ? target : 60);
    }
    double seconds = static_cast<double>(now - _lastFrame) / static_cast<double>(SDL_GetPerformanceFrequency());
    _lastFrame = now;
    return std::min(seconds, MaxFrameTime);
}

void WindowBackend::Present() {
    SDL_GL_SwapWindow(_window->window);
#ifdef __EMSCRIPTEN__
    return;  // a page never waits: the browser calls the next frame when it is due
#endif
    int target = Application::TargetFrameRate();
    if (target <= 0) {
        _nextDeadline = 0;
        return;
    }
    std::uint64_t frequency = SDL_GetPerformanceFrequency();
    std::uint64_t period = frequency / static_cast<std::uint64_t>(target);
    std::uint64_t now = SDL_GetPerformanceCounter();
    // A frame that ran late starts the count again instead of hurrying the next ones.
    _nextDeadline = _nextDeadline == 0 || _nextDeadline + period < now ? now + period : _nextDeadline + period;
    while ((now = SDL_GetPerformanceCounter()) < _nextDeadline) {
        double milliseconds = static_cast<double>(_nextDeadline - now) * 1000.0 / static_cast<double>(frequency);
        if (milliseconds > 2.0) SDL_Delay(static_cast<Uint32>(milliseconds - 1.0));
        else std::this_thread::yield();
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
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) requests.pause = true;
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) requests.pause = false;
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
                if (Key key = KeyOf(event.key.keysym.sym); key != Key::None) input.KeyChanged(key, event.type == SDL_KEYDOWN);
                break;
            default: break;
        }
    }
}

}  // namespace engine
