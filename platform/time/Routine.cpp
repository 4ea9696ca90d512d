#include "platform/time/Routine.h"

#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle finished) noexcept {
    promise_type& promise = finished.promise();
    if (promise.parent) {
        promise.runner->current = promise.parent;
        return promise.parent;  // back into the routine that awaited this one
    }
    promise.runner->finished = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    RoutineRunner* runner = parent.promise().runner;
    child.promise().runner = runner;
    child.promise().parent = parent;
    runner->current = child;
    return child;  // the nested routine's first step runs now
}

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
