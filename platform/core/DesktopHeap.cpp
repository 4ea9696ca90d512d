/*
 * Pins glibc's mmap and trim thresholds, which also ends their automatic adjustment; without glibc
 * the function is empty.
 */
#include "platform/core/Heap.h"

#include <cstdlib>  // for __GLIBC__
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace engine::Heap {

void KeepSteady() {
#ifdef __GLIBC__
    constexpr int LargestFromHeap = 32 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, LargestFromHeap);
    mallopt(M_TRIM_THRESHOLD, 2 * LargestFromHeap);
#endif
}

}  // namespace engine::Heap
