#include "platform/core/BackgroundJob.h"

#include <algorithm>
#include <deque>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/core/PlatformTraits.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

// A sanitizer keeps a heap of its own: glibc's is not there to trim (and trimming it
// under AddressSanitizer crashes).
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TUBE_RUNNER_ASAN 1
#endif
#endif
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(TUBE_RUNNER_ASAN)
#define TRIMS_THE_HEAP 1
#else
#define TRIMS_THE_HEAP 0
#endif

namespace engine {

// The process's threads for background jobs, started with the first job and ended
// (after the jobs under way) when the process ends.
struct BackgroundPool {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;  // a thread began to wait for work
    std::deque<std::weak_ptr<BackgroundJob>> queue;
    std::vector<std::thread> threads;
    bool stopping = false;
    std::size_t waiting = 0;  // threads waiting for work, holding nothing
    bool freedMemoryToGiveBack = false;  // a job that leaves freed memory behind has run

    static BackgroundPool& Get() {
        static BackgroundPool pool;
        return pool;
    }

    ~BackgroundPool() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            queue.clear();
        }
        wake.notify_all();
        for (std::thread& thread : threads) thread.join();
    }

    void Push(const std::shared_ptr<BackgroundJob>& job) {
        bool runHere = false;
        {
            std::lock_guard lock(mutex);
            queue.push_back(job);
            if (threads.empty()) {
                // Few: the jobs are short, and the software renderer wants the cores too.
                unsigned count = std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u);
                try {
                    for (unsigned i = 0; i < count; ++i) threads.emplace_back([this] { Serve(); });
                } catch (const std::system_error&) {
                    // The system has no thread to give (memory or a process limit): the
                    // threads there are serve, and without any the job runs here, now.
                    if (threads.empty()) {
                        queue.pop_back();
                        runHere = true;
                    }
                }
            }
        }
        if (runHere) {
            job->RunOrWait(true);
            return;
        }
        wake.notify_one();
    }

    // What a job allocated and freed (a decoder's buffers) stays in this thread's heap
    // arena, which glibc does not give back by itself: megabytes that the process would
    // carry, and take time to unmap at its end. Once the queue is empty after such jobs,
    // the free pages go back to the system, here, where no frame waits. (Only then: the
    // trim also gives back the top of the frame thread's heap, which its next allocations
    // would fault in again.)
    void GiveBackFreedMemory(bool jobLeftSome) {
        {
            std::lock_guard lock(mutex);
            freedMemoryToGiveBack = freedMemoryToGiveBack || jobLeftSome;
            if (!freedMemoryToGiveBack || !queue.empty()) return;
            freedMemoryToGiveBack = false;
        }
#if TRIMS_THE_HEAP
        malloc_trim(0);
#endif
    }

    void WaitUntilIdle() {
        std::unique_lock lock(mutex);
        idle.wait(lock, [this] { return queue.empty() && waiting == threads.size(); });
    }

    void Serve() {
        for (;;) {
            std::shared_ptr<BackgroundJob> job;
            {
                std::unique_lock lock(mutex);
                ++waiting;
                idle.notify_all();
                wake.wait(lock, [this] { return stopping || !queue.empty(); });
                --waiting;
                if (stopping) return;
                job = queue.front().lock();
                queue.pop_front();
            }
            if (job) job->RunOrWait(true);
            GiveBackFreedMemory(job && job->_leavesFreedMemory);
        }
    }
};

BackgroundJob::BackgroundJob(std::function<void()> work, Memory memory)
    : _work(std::move(work)), _leavesFreedMemory(memory == Memory::LeavesFreedMemory) {}

bool BackgroundJob::HasThreads() { return PlatformTraits::HasThreads; }

void BackgroundJob::Start(const std::shared_ptr<BackgroundJob>& job) {
    if (HasThreads()) BackgroundPool::Get().Push(job);
}

void BackgroundJob::WaitUntilIdle() {
    if (HasThreads()) BackgroundPool::Get().WaitUntilIdle();
}

void BackgroundJob::RunOrWait(bool run) {
    std::unique_lock lock(_mutex);
    if (_state == State::Running) _ended.wait(lock, [this] { return _state == State::Done; });
    if (_state == State::Done) return;
    _state = State::Running;
    lock.unlock();
    if (run) {
        try {
            _work();
        } catch (...) {
            _error = std::current_exception();
        }
    }
    _work = nullptr;  // what it captured goes now
    lock.lock();
    _state = State::Done;
    _ended.notify_all();
}

void BackgroundJob::Finish() {
    RunOrWait(true);
    if (_error) std::rethrow_exception(_error);
}

bool BackgroundJob::TryFinish() {
    if (!HasThreads()) Finish();
    if (!Done()) return false;
    if (_error) std::rethrow_exception(_error);
    return true;
}

void BackgroundJob::Cancel() { RunOrWait(false); }

bool BackgroundJob::Done() const {
    std::lock_guard lock(_mutex);
    return _state == State::Done;
}

}  // namespace engine
