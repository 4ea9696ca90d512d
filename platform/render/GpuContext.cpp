/*
 * Keeps a lost flag and a counter that grows only when a restore follows a recorded loss.
 */
#include "platform/render/GpuContext.h"

namespace engine::GpuContext {
namespace {
std::uint64_t generation = 1;
bool lost = false;
}  // namespace

std::uint64_t Generation() { return generation; }
bool Lost() { return lost; }

void MarkLost() { lost = true; }

void MarkRestored() {
    if (!lost) return;
    lost = false;
    ++generation;
}

}  // namespace engine::GpuContext
