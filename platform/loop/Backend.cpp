/*
 * By default a backend has no renderer, so headless ones need no override.
 */
#include "platform/loop/Backend.h"

#include "platform/render/GlRenderer.h"

namespace engine {

std::unique_ptr<GlRenderer> Backend::CreateRenderer() { return nullptr; }

}  // namespace engine
