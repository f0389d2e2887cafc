#include "engine/core/TaskScheduler.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

void Delay::await_suspend(std::coroutine_handle<> h) {
    World& world = World::Current();
    world.Tasks().Add(*this, h, world.GetTime());
}

TaskScheduler::~TaskScheduler() { Clear(); }

void TaskScheduler::Add(Delay& delay, std::coroutine_handle<> h, const TimeState& time) {
    pending.push_back({time.realTime + delay.milliseconds / 1000.0, time.frameCount, &delay, h});
}

void TaskScheduler::RunContinuations(const TimeState& time) {
    ready.clear();
    std::erase_if(pending, [&](const Pending& p) {
        if (p.sinceFrame >= time.frameCount) return false;  // never in the frame it started
        if (!p.delay->token.IsCancelled() && p.due > time.realTime) return false;
        ready.push_back(p);
        return true;
    });
    // resuming may start new delays; they land in `pending` for a later frame
    for (size_t i = 0; i < ready.size(); ++i) {
        Pending p = ready[i];
        p.delay->cancelled = p.delay->token.IsCancelled();
        p.handle.resume();
    }
    ready.clear();
}

void TaskScheduler::Clear() {
    auto waiting = std::move(pending);
    pending.clear();
    for (auto& p : waiting) p.handle.destroy();
}

}  // namespace engine
