#pragma once
// Owns every started routine and resumes them at their points of the frame (see World.h).

#include "engine/core/Routine.h"

#include <memory>
#include <vector>

namespace engine {

class Component;
struct TimeState;

struct RoutineRunner {
    Routine::Handle root;
    std::coroutine_handle<> current;  // innermost running routine
    const Component* owner = nullptr;
    RoutineWait wait;
    bool running = false;
    bool finished = false;
    bool stopped = false;
    ~RoutineRunner();
    void DestroyFrames();
};

class RoutineScheduler {
public:
    RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    /// Runs the routine until its first wait; keeps it if it did not finish.
    RoutineHandle Start(const Component& owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(const Component& owner);
    void StopEverything();

    /// Resumes routines waiting for a frame, seconds (game or real) or a condition.
    void ResumeFrameWaits(const TimeState& time);
    /// Resumes routines waiting for a physics step.
    void ResumePhysicsWaits(const TimeState& time);

    size_t RunningCount() const;

private:
    void Resume(RoutineRunner& runner);
    void Stop(RoutineRunner& runner);
    void Compact();

    static constexpr size_t kRoom = 256;  // routines held before the list must grow
    std::vector<std::shared_ptr<RoutineRunner>> runners;
};

}  // namespace engine
