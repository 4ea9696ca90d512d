/*
 * Runs the engine one frame per browser callback. RunInBrowser moves the engine into the static
 * behind Running, where Frame finds it on each call. A quit request or an exception leads to Stop,
 * which ends the callbacks, destroys the engine and then reports the exit code to the page.
 */
#include "platform/loop/WebMainLoop.h"

#include <emscripten.h>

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

void Stop(int exitCode) {
    emscripten_cancel_main_loop();
    // Running() holds null from here on, so Frame must not touch the engine after calling Stop.
    Running().reset();
    StoredSettings::Close();
    EM_ASM({ if (Module.onGameStopped) Module.onGameStopped($0); }, exitCode);
}

void Frame() {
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

}  // namespace

void RunInBrowser(std::unique_ptr<Engine> engine) {
    Running() = std::move(engine);
    // 0 frames per second: at the display's rate. Simulating an infinite loop unwinds to the
    // browser at once.
    emscripten_set_main_loop(Frame, 0, 1);
}

}  // namespace engine
