#pragma once
// The frame loop of the browser build. A page may not block: the browser calls back once
// per animation frame (emscripten_set_main_loop over requestAnimationFrame, paced by the
// display), and each call runs one frame of the engine. The page learns of the first frame
// (Module.onFirstFrame) and of an end (Module.onGameStopped(exitCode)): a ContentError
// or another exception that escapes a frame stops the loop with exit code 1, as it stops
// the desktop program.

#include <memory>

namespace engine {

class Engine;

// Hands the engine to the browser's frame loop and returns to the browser: the code after
// the call that led here never runs (the loop keeps the engine until it stops).
void RunInBrowser(std::unique_ptr<Engine> engine);

}  // namespace engine
