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
#include <memory>
#include <utility>

namespace engine {

class Task {
public:
    struct promise_type {
        Task get_return_object() noexcept { return {}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
};

class CancellationToken {
public:
    CancellationToken() = default;
    explicit CancellationToken(std::shared_ptr<const bool> flag) : flag(std::move(flag)) {}
    bool IsCancelled() const { return flag && *flag; }

private:
    std::shared_ptr<const bool> flag;
};

class CancellationSource {
public:
    CancellationToken Token() const { return CancellationToken(flag); }
    void Cancel() { *flag = true; }
    bool IsCancelled() const { return *flag; }

private:
    std::shared_ptr<bool> flag = std::make_shared<bool>(false);
};

/// Waits `milliseconds` of real time; resumes with true, or with false once cancelled (at the
/// next task stage after the cancel).
struct Delay {
    // A constructor, not an aggregate: GCC 12 destroys an aggregate temporary awaited with
    // co_await twice, which for the token's shared flag is a use after free.
    Delay(int milliseconds, CancellationToken token = {})
        : milliseconds(milliseconds), token(std::move(token)) {}
    int milliseconds = 0;
    CancellationToken token;
    bool cancelled = false;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h);
    bool await_resume() const noexcept { return !cancelled; }
};

}  // namespace engine
