#pragma once
// BackgroundJob: a piece of work that a small pool of threads does away from the frame
// thread (decoding images, opening the sound device, building the font atlas), and that
// the frame thread can also finish itself when it needs the result before a thread got
// to it. Its work runs exactly once, on whichever thread comes first.
//
//   auto job = std::make_shared<BackgroundJob>([data] { data->Decode(); });
//   BackgroundJob::Start(job);     // a pool thread picks it up
//   ...
//   job->Finish();                 // returns once the work has run (here, if need be)
//
// The pool holds jobs weakly: a job that nobody holds any more when its turn comes is
// dropped without running. Where the platform has no threads (the browser build), Start
// only queues nothing and the work runs at the first Finish or TryFinish. What the work
// throws is kept and thrown again by Finish.

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

namespace engine {

class BackgroundJob {
public:
    // A job whose work allocates and frees much (a decoder) says so, and the pool gives the
    // freed memory back to the system once its queue is empty.
    enum class Memory { Kept, LeavesFreedMemory };
    explicit BackgroundJob(std::function<void()> work, Memory memory = Memory::Kept);
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // Queues the job for the pool's threads.
    static void Start(const std::shared_ptr<BackgroundJob>& job);
    // Whether the platform runs jobs on threads of their own.
    static bool HasThreads();
    // Returns once no job is queued or under way and every pool thread waits for work,
    // holding no lock: a process about to fork calls it, as the child would otherwise
    // inherit, held for good, a lock (the heap's, a job's) that another thread had.
    static void WaitUntilIdle();

    // Returns once the work has run: runs it on this thread unless a pool thread has
    // begun it already, in which case it waits for that one.
    void Finish();
    // Whether the work has run, without waiting for a pool thread; without threads it
    // runs the work now. Throws what the work threw, once it is done.
    bool TryFinish();
    // A job whose work has not begun never runs; one that runs is waited for.
    void Cancel();
    bool Done() const;

private:
    enum class State { Waiting, Running, Done };
    friend struct BackgroundPool;
    // Runs the work here if nobody has begun it, else waits for it to end.
    void RunOrWait(bool run);

    mutable std::mutex _mutex;
    std::condition_variable _ended;
    std::function<void()> _work;
    State _state = State::Waiting;
    const bool _leavesFreedMemory;
    std::exception_ptr _error;
};

}  // namespace engine
