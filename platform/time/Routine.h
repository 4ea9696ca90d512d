#pragma once
// Routine: a lazy C++20 coroutine that the engine resumes once per frame.
//
//   Routine Blink(Ref<Image> image) {
//       for (;;) {
//           co_await WaitSeconds(0.5f);
//           if (!image) co_return;       // re-check handles after every wait
//           image->SetEnabled(!image->Enabled());
//       }
//   }
//   behaviour.StartRoutine(Blink(image));   // the first step runs inside this call
//
// A routine awaits NextFrame(), WaitSeconds(s) (scaled game time), WaitEndOfFrame(),
// WaitUntil(predicate) or another Routine (run nested; its first step runs at once).
// Waits resume after every OnUpdate and before OnLateUpdate; WaitEndOfFrame resumes
// after drawing. An exception that escapes a routine ends it and is logged.
//
// Compiler notes (g++ 12): keep each co_await its own statement, and never make a
// capturing lambda a coroutine that outlives the lambda object; write a function that
// takes its inputs by value instead. A WaitUntil is awaited as a named local
// (`WaitUntil done(predicate); co_await done;`); awaiting a temporary does not compile,
// because g++ 12 destroys a temporary awaiter's captures twice, which frees what they
// hold while the routine still uses it.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/time/Coroutine.h"
#include "platform/time/Time.h"

namespace engine {

struct RoutineRunner;

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineRunner* runner = nullptr;
        Handle parent;  // the routine awaiting this one, if nested
        std::exception_ptr error;
        bool runningInline = false;  // inside the parent's co_await (without tail calls)

        // A routine's frame comes from blocks kept for reuse, by size: starting a routine
        // of a size that has run before allocates nothing. Frame thread only.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
#if ENGINE_COROUTINE_TAIL_CALLS
            coro::coroutine_handle<> await_suspend(Handle finished) noexcept;
#else
            void await_suspend(Handle finished) noexcept;
#endif
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(_handle); }
    bool Done() const { return !_handle || _handle.done(); }

    // Running a routine nested inside another: `co_await Child();`.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
#if ENGINE_COROUTINE_TAIL_CALLS
        coro::coroutine_handle<> await_suspend(Handle parent) noexcept;
#else
        bool await_suspend(Handle parent) noexcept;
#endif
        void await_resume() const;
    };
    NestedAwaiter operator co_await() && noexcept { return NestedAwaiter{_handle}; }
    NestedAwaiter operator co_await() & noexcept { return NestedAwaiter{_handle}; }

    // Takes the coroutine out (the caller now owns it).
    Handle Release() { return std::exchange(_handle, {}); }

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    void Destroy() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

// Identifies a started routine for StopRoutine; 0 = none.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// ---- Awaitables

// Resumes in the next frame's routine step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle waiting) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes in the routine step of the first later frame at which `seconds` of scaled
// game time have passed (at least one frame, also for 0 and a negative time). NaN is
// refused: the routine ends with an ArgumentOutOfRangeError.
struct WaitSeconds {
    double seconds;
    explicit WaitSeconds(float s) : seconds(CheckedDuration(s, "WaitSeconds")) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle waiting) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes after this frame's drawing.
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle waiting) const noexcept;
    void await_resume() const noexcept {}
};

// Goes on at once when the predicate already holds; otherwise asks it again in each
// later frame's routine step and resumes on the first true.
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    // Only a named WaitUntil can be awaited (see the compiler notes above).
    WaitUntil& operator co_await() & noexcept { return *this; }
    void operator co_await() && = delete;
    bool await_ready() const { return !predicate || predicate(); }
    void await_suspend(Routine::Handle waiting) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace engine
