#pragma once
// The GPU context's life, for a platform that may take it away: a browser drops a page's
// WebGL context when the GPU is reset or needs its memory back, and may give a new one
// later. The platform's code says so here (on the desktop it never happens); the renderer
// draws nothing while the context is lost and makes its GPU objects again in the first
// frame after a new one came (platform/render/GlRenderer.h).

#include <cstdint>

namespace engine::GpuContext {

// Counts the contexts the game has had: it grows when a lost one is replaced.
std::uint64_t Generation();
bool Lost();

// The platform's news.
void MarkLost();
void MarkRestored();

}  // namespace engine::GpuContext
