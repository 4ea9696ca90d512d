#include "platform/time/Routine.h"

#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

namespace engine {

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
    runner.dueTime = Time::NowExact() + static_cast<double>(seconds);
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
