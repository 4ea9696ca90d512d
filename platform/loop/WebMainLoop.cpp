#include "platform/loop/WebMainLoop.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <exception>

#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/storage/StoredSettings.h"

namespace engine {
namespace {

std::unique_ptr<Engine>& Running() {
    static std::unique_ptr<Engine> engine;
    return engine;
}

bool& Stopped() {
    static bool stopped = false;
    return stopped;
}

void Stop(int exitCode) {
    Stopped() = true;
    emscripten_cancel_main_loop();
    Running().reset();
    StoredSettings::Close();
    EM_ASM({ if (Module.onGameStopped) Module.onGameStopped($0); }, exitCode);
}

void Frame() {
    if (Stopped()) return;
    static bool first = true;
    try {
        Running()->RunFrame();
    } catch (const ContentError& error) {
        Log::Error("{0}", error.what());
        return Stop(1);
    } catch (const std::exception& error) {
        Log::Error("tube-runner stopped: {0}", error.what());
        return Stop(1);
    }
    if (first) {
        first = false;
        EM_ASM({ if (Module.onFirstFrame) Module.onFirstFrame(); });
    }
    if (Running()->QuitRequested()) Stop(0);
}

// A hidden page gets no animation frames until it is shown again, and a phone may end it
// meanwhile. So one frame runs at once: it reads the window's hidden event, which pauses
// a live run (as a lost focus does on the desktop) before the page goes out of sight, and
// the stored settings' changes are saved. SDL's own listener, added with the window, has
// queued that event by then.
EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (event->hidden && Running() && !Stopped()) Frame();
    return EM_FALSE;
}

}  // namespace

void RunInBrowser(std::unique_ptr<Engine> engine) {
    Running() = std::move(engine);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibilityChange);
    // 0 frames per second: at the display's rate. Simulating an infinite loop unwinds to the
    // browser at once.
    emscripten_set_main_loop(Frame, 0, 1);
}

int Engine::RunToEnd(std::unique_ptr<Engine> engine) {
    RunInBrowser(std::move(engine));
    return 0;  // not reached: the browser's frame loop has taken over
}

}  // namespace engine

// The page gives the game up to another tab of it (app/web/index.html): the game stops as
// at its end, its store closed, and the page saves the store and lets go of it.
extern "C" EMSCRIPTEN_KEEPALIVE void tube_runner_leave() {
    if (engine::Running() && !engine::Stopped()) engine::Stop(0);
}
