#include "engine/core/RoutineScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/FramePool.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

RoutineRunner::~RoutineRunner() { DestroyFrames(); }

void RoutineRunner::DestroyFrames() {
    // destroying the outermost frame destroys the nested routines it is awaiting
    if (root) root.destroy();
    root = {};
    current = {};
}

RoutineScheduler::RoutineScheduler() {
    // A ride keeps a few dozen routines going and starts more in a busy moment (a traffic
    // hit's shove, a stunt, popups): room up front keeps a new busiest moment off the heap.
    runners.reserve(kRoom);
}

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineHandle RoutineScheduler::Start(const Component& owner, Routine routine) {
    // runners come from the frame pool too, control block and all
    auto runner = std::allocate_shared<RoutineRunner>(FramePool::Allocator<RoutineRunner>{});
    runner->root = routine.Release();
    if (!runner->root) return {};
    runner->root.promise().runner = runner.get();
    runner->current = runner->root;
    runner->owner = &owner;
    runners.push_back(runner);
    Resume(*runner);
    return RoutineHandle(runner);
}

void RoutineScheduler::Resume(RoutineRunner& runner) {
    runner.running = true;
    runner.wait.kind = RoutineWait::Kind::None;
    runner.current.resume();
    runner.running = false;
    if (runner.stopped || runner.finished) runner.DestroyFrames();
}

void RoutineScheduler::Stop(RoutineRunner& runner) {
    if (runner.stopped || runner.finished) return;
    runner.stopped = true;
    if (!runner.running) runner.DestroyFrames();  // a running routine is torn down when it yields
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (auto runner = handle.Lock()) Stop(*runner);
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (size_t i = 0; i < runners.size(); ++i)
        if (runners[i]->owner == &owner) Stop(*runners[i]);
}

void RoutineScheduler::StopEverything() {
    for (size_t i = 0; i < runners.size(); ++i) Stop(*runners[i]);
    runners.clear();
}

void RoutineScheduler::ResumeFrameWaits(const TimeState& time) {
    const size_t count = runners.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<RoutineRunner> runner = runners[i];  // kept alive while it runs
        if (runner->finished || runner->stopped || runner->running) continue;
        const RoutineWait& w = runner->wait;
        if (w.kind == RoutineWait::Kind::PhysicsStep || w.sinceFrame >= time.frameCount) continue;
        bool due = false;
        switch (w.kind) {
            case RoutineWait::Kind::Frame: due = true; break;
            case RoutineWait::Kind::ScaledSeconds: due = time.gameTime >= w.until; break;
            case RoutineWait::Kind::RealSeconds: due = time.realTime >= w.until; break;
            case RoutineWait::Kind::Until: due = !w.condition || w.condition(); break;
            default: break;
        }
        if (due && !runner->stopped) Resume(*runner);
    }
    Compact();
}

void RoutineScheduler::ResumePhysicsWaits(const TimeState& time) {
    const size_t count = runners.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<RoutineRunner> runner = runners[i];
        if (runner->finished || runner->stopped || runner->running) continue;
        if (runner->wait.kind != RoutineWait::Kind::PhysicsStep) continue;
        if (runner->wait.sinceFrame >= time.physicsStepCount) continue;
        Resume(*runner);
    }
    Compact();
}

void RoutineScheduler::Compact() {
    std::erase_if(runners, [](const std::shared_ptr<RoutineRunner>& r) {
        return (r->finished || r->stopped) && !r->running;
    });
}

size_t RoutineScheduler::RunningCount() const {
    return static_cast<size_t>(std::count_if(runners.begin(), runners.end(), [](const auto& r) {
        return !r->finished && !r->stopped;
    }));
}

}  // namespace engine
