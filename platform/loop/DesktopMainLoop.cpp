#include "platform/loop/Engine.h"

namespace engine {

// The desktop's frame loop is the engine's own (the browser's is in WebMainLoop.cpp).
int Engine::RunToEnd(std::unique_ptr<Engine> engine) { return engine->Run(); }

}  // namespace engine
