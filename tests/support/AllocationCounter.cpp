#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// g++ cannot see that these replace the global allocator and warns about malloc/free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

// Counting wrappers around the default allocation. The standard library forwards the
// other forms of new and delete to these; the array and nothrow forms are replaced too, as
// a library may call them directly and a sanitizer's own forms would then meet ours (memory
// from the sanitizer's new given to our delete is a reported mismatch).
void* operator new(std::size_t size) {
    if (counting) ++allocations;
    void* p = std::malloc(size ? size : 1);  // NOLINT: the replaceable global allocator
    if (!p) throw std::bad_alloc();
    return p;
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept { return operator new(size, nothrow); }
void operator delete(void* p) noexcept { std::free(p); }  // NOLINT
void operator delete(void* p, std::size_t) noexcept { std::free(p); }  // NOLINT
void operator delete[](void* p) noexcept { std::free(p); }  // NOLINT
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }  // NOLINT
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }  // NOLINT
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }  // NOLINT

namespace testing_support {

void StartCountingAllocations() {
    allocations = 0;
    counting = true;
}

long StopCountingAllocations() {
    counting = false;
    return allocations.load();
}

}  // namespace testing_support
