/*
 * Runs routines and delayed calls from two lists and resumes what is due at set points of the
 * frame. Start runs a routine's first step at once; when the routine suspends, its awaitable
 * records in the RoutineRunner what it waits for, and a later pass reads that record. Code run by
 * a pass may start, stop or cancel entries, so the lists are walked by index, entries are marked
 * first, and removal waits until the pass has ended.
 */
#include "platform/time/Scheduler.h"

#include <algorithm>

#include "platform/core/Errors.h"
#include "platform/core/Event.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/time/Time.h"

namespace engine {

Scheduler& Scheduler::Get() {
    static Scheduler scheduler;
    return scheduler;
}

// Start sets this pointer for the outermost routine and NestedAwaiter hands it down, so a handle
// is valid here only once its routine has been started or awaited.
RoutineRunner& Scheduler::RunnerOf(Routine::Handle handle) { return *handle.promise().runner; }

RoutineHandle Scheduler::Start(ObjectId owner, Routine routine) {
    if (!routine.Valid() || routine.Done()) return {};
    std::unique_ptr<RoutineRunner> runner;
    if (_spareRunners.empty()) {
        runner = std::make_unique<RoutineRunner>();
    } else {
        runner = std::move(_spareRunners.back());
        _spareRunners.pop_back();
        *runner = RoutineRunner{};
    }
    // A reused runner gets a new id too, so an old handle cannot stop the routine that now
    // occupies it. Counting from 1 leaves 0 for "none".
    runner->id = ++_nextId;
    runner->owner = owner;
    runner->top = routine.Release();
    runner->top.promise().runner = runner.get();
    runner->current = runner->top;
    RoutineRunner& started = *runner;
    // Listed before the first step, so that a Stop or StopAll made inside that step finds it. The
    // runner lives on the heap, so `started` stays valid when the list grows.
    _runners.push_back(std::move(runner));
    RoutineHandle handle{started.id};
    Resume(started);
    return handle;
}

// Runs one step, up to the next wait or the end. While `resuming` is set, Stop and StopAll only
// mark the routine, because destroying a coroutine that is executing is undefined; the last line
// then carries out such a stop.
void Scheduler::Resume(RoutineRunner& runner) {
    runner.wait = RoutineRunner::Wait::Running;
    runner.predicate = nullptr;
    runner.resuming = true;
    {
        SubscriberScope subscriber(runner.owner.Packed());
        // If A awaits B and B waits, `current` is B. When B ends, its final awaiter makes A
        // current and A goes on within this same call.
        runner.current.resume();
    }
    runner.resuming = false;
    if (runner.finished || runner.stopped) Finish(runner);
}

bool Scheduler::AskCondition(RoutineRunner& runner) {
    if (!runner.predicate) return true;
    // While the condition runs, a Stop of its own routine (its object deactivated or
    // destroyed) only marks the routine: its frame holds the condition that is running.
    struct Asking {
        RoutineRunner& runner;
        explicit Asking(RoutineRunner& r) : runner(r) { runner.resuming = true; }
        ~Asking() { runner.resuming = false; }
    } asking(runner);
    bool holds = false;
    bool ran = RunGuarded(runner.owner.Packed(), [&] { holds = (*runner.predicate)(); },
                          [&](std::string_view what) { Report(runner.owner, "routine condition", what); });
    // A failed condition ends the routine through the same flag as a Stop, so the caller must look
    // at `stopped` before it uses the result.
    if (!ran) runner.stopped = true;
    return holds;
}

void Scheduler::Report(ObjectId owner, std::string_view where, std::string_view what) const {
    if (_report) _report(owner, where, what);
    else Log::Error("Scheduled code ({0}) failed: {1}", where, what);
}

void Scheduler::Finish(RoutineRunner& runner) {
    if (!runner.top) return;
    // The error lives in the promise, inside the frame, so it is copied out before the destroy. A
    // routine that was stopped reports none.
    std::exception_ptr error = runner.finished && !runner.stopped ? runner.top.promise().error : nullptr;
    // Cleared before the destroy, because destructors of the routine's locals may call Stop or
    // StopAll again; they then find this runner finished.
    Routine::Handle top = std::exchange(runner.top, {});
    runner.finished = true;
    _needsCompaction = true;
    top.destroy();  // ends the whole chain of nested routines
    if (error)
        RunGuarded(runner.owner.Packed(), [&] { std::rethrow_exception(error); },
                   [&](std::string_view what) { Report(runner.owner, "routine", what); });
}

void Scheduler::Stop(RoutineHandle handle) {
    for (std::size_t i = 0; i < _runners.size(); ++i) {
        RoutineRunner& runner = *_runners[i];
        if (runner.id != handle.id || runner.finished) continue;
        runner.stopped = true;
        if (!runner.resuming) Finish(runner);  // else: ends when its step suspends
        return;
    }
}

void Scheduler::StopAll(ObjectId owner) {
    // The size is read anew each turn: a destructor run by Finish may start another routine for
    // this owner, and that one is stopped as well.
    for (std::size_t i = 0; i < _runners.size(); ++i) {
        RoutineRunner& runner = *_runners[i];
        if (!(runner.owner == owner) || runner.finished || runner.stopped) continue;
        runner.stopped = true;
        if (!runner.resuming) Finish(runner);
    }
}

int Scheduler::RunningCount(ObjectId owner) const {
    int count = 0;
    for (const auto& runner : _runners)
        if (runner->owner == owner && !runner->finished && !runner->stopped) ++count;
    return count;
}

void Scheduler::ResumeFrameWaits() {
    PassGuard pass(*this);
    const int frame = Time::FrameCount();
    const double now = Time::NowExact();
    // Routines started during the pass land beyond `count`; they have already run their first
    // step.
    std::size_t count = _runners.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineRunner& runner = *_runners[i];
        // A wait begun in this frame is left for a later one, so a routine that loops on NextFrame
        // advances one step per frame.
        if (runner.finished || runner.stopped || runner.resuming || runner.waitFrame >= frame) continue;
        bool due = false;
        switch (runner.wait) {
            case RoutineRunner::Wait::NextFrame: due = true; break;
            case RoutineRunner::Wait::Seconds: due = now + Time::Tolerance >= runner.dueTime; break;
            case RoutineRunner::Wait::Until:
                due = AskCondition(runner);
                // Checked before `due`, since a condition can stop its own routine and still
                // return true.
                if (runner.stopped) {
                    Finish(runner);  // stopped from inside its condition, or the condition failed
                    continue;
                }
                break;
            default: break;
        }
        if (due) Resume(runner);
    }
    // Ended by hand because Compact does nothing while a pass is open; an inner pass leaves the
    // removal to the outer one.
    pass.End();
    Compact();
}

void Scheduler::ResumeEndOfFrameWaits() {
    PassGuard pass(*this);
    // Waits are told apart by pass number, as they must resume in the frame they began in. With
    // the counter at 7, a wait begun before drawing records 7 and resumes in pass 8; if it waits
    // again there it records 8 and is held until pass 9.
    const std::uint64_t passNumber = ++_endOfFramePass;
    std::size_t count = _runners.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineRunner& runner = *_runners[i];
        if (runner.finished || runner.stopped || runner.resuming) continue;
        if (runner.wait == RoutineRunner::Wait::EndOfFrame && runner.endOfFramePass < passNumber) Resume(runner);
    }
    pass.End();
    Compact();
}

void Scheduler::ScheduleCall(ObjectId owner, std::function<void()> call, double seconds) {
    _calls.push_back({owner, std::move(call), Time::NowExact() + seconds, Time::FrameCount()});
}

void Scheduler::CancelCalls(ObjectId owner) {
    for (auto& call : _calls)
        if (call.owner == owner) call.cancelled = true;
    // Inside a pass the entries stay in place, marked, because RunDueCalls may be walking the
    // list; its end removes them.
    if (_passDepth == 0) std::erase_if(_calls, [](const ScheduledCall& c) { return c.cancelled; });
}

bool Scheduler::HasCalls(ObjectId owner) const {
    return std::any_of(_calls.begin(), _calls.end(),
                       [&](const ScheduledCall& c) { return c.owner == owner && !c.cancelled; });
}

// Calls due in the same frame run in the order they were scheduled, not by due time. One scheduled
// with 0 seconds in frame 10 runs in frame 11 at the earliest.
void Scheduler::RunDueCalls() {
    PassGuard pass(*this);
    const int frame = Time::FrameCount();
    const double now = Time::NowExact();
    std::size_t count = _calls.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (_calls[i].cancelled || _calls[i].frame >= frame) continue;
        if (now + Time::Tolerance < _calls[i].dueTime) continue;
        // Marked before it runs, so HasCalls no longer counts it and a call that throws is not
        // repeated.
        _calls[i].cancelled = true;  // runs once
        std::function<void()> call = std::move(_calls[i].call);  // the list may grow inside
        ObjectId owner = _calls[i].owner;
        if (!call) continue;
        RunGuarded(owner.Packed(), call, [&](std::string_view what) { Report(owner, "Invoke", what); });
    }
    pass.End();
    std::erase_if(_calls, [](const ScheduledCall& c) { return c.cancelled; });
}

void Scheduler::Compact() {
    if (_passDepth > 0 || !_needsCompaction) return;
    // Finished runners are kept for the next routines (up to a few), so that starting one
    // allocates nothing.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _runners.size(); ++i) {
        // Both tests are needed: the final awaiter sets `finished` while the frame still exists,
        // and only Finish clears `top`.
        if (_runners[i]->finished && !_runners[i]->top) {
            if (_spareRunners.size() < SpareRunnerCount) _spareRunners.push_back(std::move(_runners[i]));
        } else {
            if (kept != i) _runners[kept] = std::move(_runners[i]);
            ++kept;
        }
    }
    _runners.resize(kept);
    _needsCompaction = false;
}

void Scheduler::Reset() {
    for (std::size_t i = 0; i < _runners.size(); ++i) {
        // Marking them stopped keeps Finish from reporting errors. `_nextId` is not reset, so
        // handles from before match no later routine.
        _runners[i]->stopped = true;
        Finish(*_runners[i]);
    }
    _runners.clear();
    _calls.clear();
    _endOfFramePass = 0;
    _passDepth = 0;
    _needsCompaction = false;
}

}  // namespace engine
