#include "platform/core/Heap.h"

namespace engine::Heap {

// The page's heap is one block of WebAssembly memory that only grows: there is nothing to
// hand back to a system, and nothing to set.
void KeepSteady() {}

}  // namespace engine::Heap
