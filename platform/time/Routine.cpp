#include "platform/time/Routine.h"

#include <array>
#include <new>
#include <vector>

#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

namespace engine {

// ---- Frames

namespace {

// Blocks for routine frames, in classes of 64 bytes up to 4 KiB; each class keeps up to
// 64 free blocks (room reserved up front, so that giving one back never allocates).
// Larger frames, and blocks beyond what a class keeps, go to the heap as usual.
class FramePool {
public:
    static constexpr std::size_t Granule = 64;
    static constexpr std::size_t Largest = 4096;
    static constexpr std::size_t Kept = 64;

    FramePool() {
        for (auto& blocks : _free) blocks.reserve(Kept);
    }
    void* Take(std::size_t size) {
        if (size > Largest) return ::operator new(size);
        std::vector<void*>& blocks = _free[ClassOf(size)];
        if (blocks.empty()) return ::operator new((ClassOf(size) + 1) * Granule);
        void* block = blocks.back();
        blocks.pop_back();
        return block;
    }
    void Give(void* block, std::size_t size) noexcept {
        if (size <= Largest) {
            std::vector<void*>& blocks = _free[ClassOf(size)];
            if (blocks.size() < Kept) {
                blocks.push_back(block);
                return;
            }
        }
        ::operator delete(block);
    }

private:
    static std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / Granule; }
    std::array<std::vector<void*>, Largest / Granule> _free;
};

// Never destroyed: frames may still be given back while the process ends.
FramePool& Frames() {
    static FramePool* pool = new FramePool();
    return *pool;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) { return Frames().Take(size); }

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept { Frames().Give(frame, size); }

#if ENGINE_COROUTINE_TAIL_CALLS

coro::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle finished) noexcept {
    promise_type& promise = finished.promise();
    if (promise.parent) {
        promise.runner->current = promise.parent;
        return promise.parent;  // back into the routine that awaited this one
    }
    promise.runner->finished = true;
    return coro::noop_coroutine();
}

coro::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    RoutineRunner* runner = parent.promise().runner;
    child.promise().runner = runner;
    child.promise().parent = parent;
    runner->current = child;
    return child;  // the nested routine's first step runs now
}

#else

// Without tail calls the nested routine's first step runs inside the parent's co_await;
// when it finishes there, the parent goes on without suspending. A nested routine that
// finishes in a later frame resumes its parent itself, so the stack grows only by the
// depth of nesting.
void Routine::promise_type::FinalAwaiter::await_suspend(Handle finished) noexcept {
    promise_type& promise = finished.promise();
    if (!promise.parent) {
        promise.runner->finished = true;
        return;
    }
    promise.runner->current = promise.parent;
    if (promise.runningInline) return;
    Handle parent = promise.parent;
    // The parent may destroy this routine's frame: nothing of it is touched after this.
    parent.resume();
}

bool Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    RoutineRunner* runner = parent.promise().runner;
    child.promise().runner = runner;
    child.promise().parent = parent;
    runner->current = child;
    child.promise().runningInline = true;
    child.resume();  // the nested routine's first step runs now
    child.promise().runningInline = false;
    return !child.done();
}

#endif

void Routine::NestedAwaiter::await_resume() const {
    if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

namespace {
RoutineRunner& BeginWait(Routine::Handle waiting, RoutineRunner::Wait kind) {
    RoutineRunner& runner = Scheduler::RunnerOf(waiting);
    runner.current = waiting;
    runner.wait = kind;
    runner.waitFrame = Time::FrameCount();
    return runner;
}
}  // namespace

void NextFrame::await_suspend(Routine::Handle waiting) const noexcept {
    BeginWait(waiting, RoutineRunner::Wait::NextFrame);
}

void WaitSeconds::await_suspend(Routine::Handle waiting) const noexcept {
    RoutineRunner& runner = BeginWait(waiting, RoutineRunner::Wait::Seconds);
    runner.dueTime = Time::NowExact() + seconds;
}

void WaitEndOfFrame::await_suspend(Routine::Handle waiting) const noexcept {
    RoutineRunner& runner = BeginWait(waiting, RoutineRunner::Wait::EndOfFrame);
    runner.endOfFramePass = Scheduler::Get().EndOfFramePass();
}

void WaitUntil::await_suspend(Routine::Handle waiting) const noexcept {
    RoutineRunner& runner = BeginWait(waiting, RoutineRunner::Wait::Until);
    runner.predicate = &predicate;
}

}  // namespace engine
