/*
 * Reads and writes the clock fields of the current world; while no world is running, the getters
 * return fixed defaults (0 s, scale 1, a 0.02 s physics step) and the setters do nothing.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {
namespace {
TimeState* State() {
    World* w = World::CurrentOrNull();
    return w ? &w->GetTime() : nullptr;
}
}  // namespace

float Time::DeltaTime() {
    const TimeState* t = State();
    if (!t) return 0;
    // Lets the same code run in frame and physics callbacks: in a 0.1 s frame, a physics step
    // still reads 0.02.
    return t->inPhysicsStep ? t->fixedDeltaTime : t->deltaTime;
}
float Time::UnscaledDeltaTime() { return State() ? State()->unscaledDeltaTime : 0; }
float Time::FixedDeltaTime() { return State() ? State()->fixedDeltaTime : 0.02f; }
float Time::TimeScale() { return State() ? State()->timeScale : 1; }
void Time::SetTimeScale(float scale) {
    if (TimeState* t = State()) t->timeScale = scale < 0 ? 0 : scale;
}
double Time::GameTime() { return State() ? State()->gameTime : 0; }
double Time::RealTime() { return State() ? State()->realTime : 0; }
uint64_t Time::FrameCount() { return State() ? State()->frameCount : 0; }
float Time::MaximumDeltaTime() { return State() ? State()->maximumDeltaTime : kMaximumDeltaTime; }
void Time::SetTargetFrameRate(int fps) {
    if (TimeState* t = State()) t->targetFrameRate = fps;
}
int Time::TargetFrameRate() { return State() ? State()->targetFrameRate : -1; }

}  // namespace engine
