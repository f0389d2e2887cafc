/*
 * Links coroutine frames to the runner that drives them. Awaiting a routine passes the caller's
 * runner down and makes the child current; finishing hands control back to the parent, or marks
 * the runner finished when there is none. The wait types only record on the runner what the
 * routine waits for.
 */
#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/World.h"

#include <cassert>
#include <exception>

namespace engine {
namespace {

RoutineRunner& RunnerOf(Routine::Handle h) {
    RoutineRunner* runner = h.promise().runner;
    assert(runner && "a routine must be started with Component::StartRoutine before it waits");
    return *runner;
}

void SetWait(Routine::Handle h, RoutineWait::Kind kind, double until) {
    RoutineRunner& runner = RunnerOf(h);
    const TimeState& time = World::Current().GetTime();
    runner.wait.kind = kind;
    runner.wait.until = until;
    runner.wait.sinceFrame = time.frameCount;
    // Drops the condition of an earlier WaitUntil, along with whatever it captured.
    runner.wait.condition = nullptr;
}

}  // namespace

void Routine::promise_type::unhandled_exception() noexcept {
    Log::Error("core", "a routine threw an exception; routines must not throw");
    std::terminate();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        handle = other.handle;
        other.handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle caller) noexcept {
    promise_type& p = handle.promise();
    p.runner = caller.promise().runner;
    p.parent = caller;
    if (p.runner) p.runner->current = handle;
    // Returning the child's handle resumes it directly in place of the caller, so nested routines
    // do not deepen the stack.
    return handle;
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    promise_type& p = finished.promise();
    if (p.parent) {
        if (p.runner) p.runner->current = p.parent;
        return p.parent;
    }
    if (p.runner) p.runner->finished = true;
    // Control goes back to whoever resumed the routine; the frame stays suspended at its end until
    // it is destroyed.
    return std::noop_coroutine();
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    // An absolute time: a 0.5 second wait begun at gameTime 10 ends at 10.5.
    SetWait(h, RoutineWait::Kind::ScaledSeconds, World::Current().GetTime().gameTime + seconds);
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
    SetWait(h, RoutineWait::Kind::RealSeconds, World::Current().GetTime().realTime + seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const { SetWait(h, RoutineWait::Kind::Frame, 0); }

void NextPhysicsStep::await_suspend(Routine::Handle h) const {
    SetWait(h, RoutineWait::Kind::PhysicsStep, 0);
    // physics waits are counted in steps, so a step later in this same frame resumes it
    RunnerOf(h).wait.sinceFrame = World::Current().GetTime().physicsStepCount;
}

void WaitUntil::await_suspend(Routine::Handle h) {
    SetWait(h, RoutineWait::Kind::Until, 0);
    // Must follow SetWait, which clears the condition.
    RunnerOf(h).wait.condition = std::move(condition);
}

bool RoutineHandle::IsRunning() const {
    // The lock comes back empty for a default handle or a runner already gone, and both read as
    // not running.
    auto r = runner.lock();
    return r && !r->finished && !r->stopped;
}

}  // namespace engine
