#pragma once

#include "engine/core/Task.h"

#include <coroutine>
#include <cstdint>
#include <vector>

namespace engine {

struct TimeState;

class TaskScheduler {
public:
    TaskScheduler() = default;
    TaskScheduler(const TaskScheduler&) = delete;
    ~TaskScheduler();

    void Add(Delay& delay, std::coroutine_handle<> h, const TimeState& time);
    /// Resumes every delay that is due or cancelled, in the order they started.
    void RunContinuations(const TimeState& time);
    size_t PendingCount() const { return pending.size(); }
    /// Destroys every waiting task without resuming it.
    void Clear();

private:
    struct Pending {
        double due;
        uint64_t sinceFrame;
        Delay* delay;
        std::coroutine_handle<> handle;
    };
    std::vector<Pending> pending;
    std::vector<Pending> ready;
};

}  // namespace engine
