#pragma once
// Routines: C++20 coroutines started by a component, resumed by the world's frame loop.
//
//   Routine Blink() {
//       for (int i = 0; i < 6; ++i) {
//           renderer->SetEnabled(!renderer->Enabled());
//           co_await WaitSeconds{0.3f};
//       }
//   }
//   StartRoutine(Blink());
//
// A routine may co_await WaitSeconds (game time; halts at time scale 0), WaitRealSeconds,
// NextFrame, NextPhysicsStep, WaitUntil, or another Routine (which then runs nested and resumes
// the caller when it returns). It stops when stopped by handle, when its component's routines
// are all stopped, or when its object is deactivated or destroyed.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/FramePool.h"

namespace engine {

struct RoutineRunner;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineRunner* runner = nullptr;
        std::coroutine_handle<> parent;  // the routine awaiting this one, if nested
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() noexcept;
        // frames come from the pool: a routine started again and again allocates nothing
        static void* operator new(size_t size) { return FramePool::Allocate(size); }
        static void operator delete(void* frame) noexcept { FramePool::Free(frame); }
    };

    Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    /// Awaiting a routine runs it nested, at once, and resumes the caller when it finishes.
    bool await_ready() const noexcept { return !handle || handle.done(); }
    std::coroutine_handle<> await_suspend(Handle caller) noexcept;
    void await_resume() const noexcept {}

    /// Hands the coroutine over to a runner.
    Handle Release() {
        Handle h = handle;
        handle = {};
        return h;
    }

private:
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
};

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind : uint8_t { None, Frame, PhysicsStep, ScaledSeconds, RealSeconds, Until };
    Kind kind = Kind::None;
    double until = 0;        // game or real time to reach
    uint64_t sinceFrame = 0; // the frame it suspended in; never resumed in that same frame
    std::function<bool()> condition;
};

/// Waits `seconds` of game time (scaled; halts while the time scale is 0).
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits `seconds` of real time, whatever the time scale.
struct WaitRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Resumes in the routine stage of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Resumes after the next physics step.
struct NextPhysicsStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Resumes in the first routine stage (from the next frame on) in which `condition` is true.
struct WaitUntil {
    // not an aggregate, for the same GCC 12 double destruction that Task.h's Delay avoids
    explicit WaitUntil(std::function<bool()> condition) : condition(std::move(condition)) {}
    std::function<bool()> condition;
    bool await_ready() const { return condition && condition(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

/// Identifies a started routine; empty once it has finished or stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineRunner> r) : runner(std::move(r)) {}
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    std::shared_ptr<RoutineRunner> Lock() const { return runner.lock(); }

private:
    std::weak_ptr<RoutineRunner> runner;
};

}  // namespace engine
