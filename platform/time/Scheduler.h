#pragma once
// Engine-internal: the running routines and scheduled calls, and the two points of the
// frame at which they resume. Behaviour::StartRoutine and Behaviour::Invoke use it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/scene/Object.h"
#include "platform/time/Coroutine.h"
#include "platform/time/Routine.h"

namespace engine {

struct RoutineRunner {
    enum class Wait { Running, NextFrame, Seconds, Until, EndOfFrame };

    std::uint64_t id = 0;
    ObjectId owner;
    Routine::Handle top;
    Routine::Handle current;  // innermost routine: the one that is suspended
    Wait wait = Wait::Running;
    int waitFrame = 0;        // frame in which the wait began
    double dueTime = 0.0;
    const std::function<bool()>* predicate = nullptr;
    std::uint64_t endOfFramePass = 0;
    bool resuming = false;
    bool stopped = false;
    bool finished = false;
};

class Scheduler {
public:
    // Receives errors that escape routines and scheduled calls ("routine" / "Invoke").
    using ErrorReporter = std::function<void(ObjectId owner, std::string_view where, std::string_view what)>;

    static Scheduler& Get();

    // Starts `routine` for `owner` and runs its first step before returning.
    RoutineHandle Start(ObjectId owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(ObjectId owner);
    int RunningCount(ObjectId owner) const;

    void ScheduleCall(ObjectId owner, std::function<void()> call, double seconds);
    void CancelCalls(ObjectId owner);
    bool HasCalls(ObjectId owner) const;

    // Frame points: after OnUpdate (frame waits, then due calls) and after drawing.
    void ResumeFrameWaits();
    void RunDueCalls();
    void ResumeEndOfFrameWaits();

    void SetErrorReporter(ErrorReporter reporter) { _report = std::move(reporter); }
    void Reset();

    // Called by the awaitables.
    static RoutineRunner& RunnerOf(Routine::Handle handle);
    std::uint64_t EndOfFramePass() const { return _endOfFramePass; }

private:
    struct ScheduledCall {
        ObjectId owner;
        std::function<void()> call;
        double dueTime;
        int frame;
        bool cancelled = false;
    };

    // Counts a pass over the lists while it runs, also when it ends by an exception.
    struct PassGuard {
        explicit PassGuard(Scheduler& s) : scheduler(s) { ++scheduler._passDepth; }
        ~PassGuard() { End(); }
        void End() {
            if (!ended) --scheduler._passDepth;
            ended = true;
        }
        Scheduler& scheduler;
        bool ended = false;
    };

    void Resume(RoutineRunner& runner);
    // Whether the condition of a routine waiting in WaitUntil holds; stops the routine
    // when the condition fails.
    bool AskCondition(RoutineRunner& runner);
    void Finish(RoutineRunner& runner);
    void Report(ObjectId owner, std::string_view where, std::string_view what) const;
    void Compact();

    std::vector<std::unique_ptr<RoutineRunner>> _runners;
    static constexpr std::size_t SpareRunnerCount = 64;
    std::vector<std::unique_ptr<RoutineRunner>> _spareRunners;
    std::vector<ScheduledCall> _calls;
    std::uint64_t _nextId = 0;
    std::uint64_t _endOfFramePass = 0;
    int _passDepth = 0;
    bool _needsCompaction = false;
    ErrorReporter _report;
};

}  // namespace engine
