#pragma once
// Tasks: fire-and-forget coroutines with real-time millisecond delays whose continuations run on
// the main thread, in the task stage of the frame (see World.h).
//
//   Task LoadAd(CancellationToken token) {
//       const bool waited = co_await Delay{3000, token};
//       if (!waited) co_return;  // cancelled
//       ...
//   }
//
// Await into a local as above, never inside an `if` or `while` condition: GCC 12 (Debian 12's
// compiler) builds `if (!co_await Delay{...})` into code that crashes on resumption.

#include <coroutine>
#include <exception>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "engine/core/FramePool.h"

namespace engine {

class Task {
public:
    struct promise_type {
        Task get_return_object() noexcept { return {}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
        // frames come from the pool: a task started again and again allocates nothing
        static void* operator new(size_t size) { return FramePool::Allocate(size); }
        static void operator delete(void* frame) noexcept { FramePool::Free(frame); }
    };
};

/// Read side of a cancellation. Trivially copyable on purpose: awaiters that carry one may be
/// destroyed twice by GCC 12 when used as temporaries in a co_await, which must stay harmless.
/// A token whose source has been destroyed reads as cancelled, so a wait never outlives its owner.
class CancellationToken {
public:
    /// A token that is never cancelled.
    CancellationToken() = default;
    bool IsCancelled() const;

private:
    friend class CancellationSource;
    CancellationToken(uint32_t slot, uint32_t generation) : slot(slot), generation(generation) {}
    uint32_t slot = 0;  // 0: no source
    uint32_t generation = 0;
};

/// Owns one cancellation flag; moving it moves the flag, destroying it cancels every token.
class CancellationSource {
public:
    CancellationSource();
    ~CancellationSource();
    CancellationSource(CancellationSource&& other) noexcept;
    CancellationSource& operator=(CancellationSource&& other) noexcept;
    CancellationSource(const CancellationSource&) = delete;
    CancellationSource& operator=(const CancellationSource&) = delete;

    CancellationToken Token() const { return CancellationToken(slot, generation); }
    void Cancel();
    bool IsCancelled() const { return Token().IsCancelled(); }

private:
    void Release();
    uint32_t slot = 0;
    uint32_t generation = 0;
};

/// Waits `milliseconds` of real time; resumes with true, or with false once cancelled (at the
/// next task stage after the cancel).
struct Delay {
    // A constructor, not an aggregate: GCC 12 destroys an aggregate temporary awaited with
    // co_await twice. The token is plain data besides, so even that would be harmless.
    Delay(int milliseconds, CancellationToken token = {})
        : milliseconds(milliseconds), token(std::move(token)) {}
    int milliseconds = 0;
    CancellationToken token;
    bool cancelled = false;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h);
    bool await_resume() const noexcept { return !cancelled; }
};
static_assert(std::is_trivially_destructible_v<Delay>,
              "Delay is used as a co_await temporary and must survive a double destruction");

}  // namespace engine
