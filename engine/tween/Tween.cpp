#include "engine/tween/Tween.h"

#include <cmath>
#include <limits>

namespace engine {
namespace {
// Frame times are floats, so a run of frames meant to fill a duration can fall a hair short of
// it; a tween ends in the frame that reaches its end to within this.
constexpr double kTimeTolerance = 1e-5;
}  // namespace

double Tween::TotalDuration() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return delay + static_cast<double>(duration) * (loops > 0 ? loops : 1);
}

bool Tween::Advance(double dt) {
    return GoTo(elapsed + dt);
}

bool Tween::GoTo(double time) {
    if (killed) return true;
    // Only a sequence runs a finished tween again (backwards, or after a rewind).
    if (completed && !parent) return true;
    if (TargetDestroyed()) {
        killed = true;
        return true;
    }
    if (completed && time >= TotalDuration() - kTimeTolerance) {
        elapsed = time;
        return true;  // already written at its end
    }
    if (time < delay - kTimeTolerance) {
        // Not yet begun, or a sequence has wound back before its start: then the start value
        // is written once, on the way across, and later tweens of the same value stay in charge.
        const bool crossedBack = started && elapsed >= delay - kTimeTolerance;
        elapsed = time;
        if (crossedBack) Render(0.0, false);
        return false;
    }
    elapsed = time;
    if (!started) {
        started = true;
        Capture();
    }
    if (elapsed >= TotalDuration() - kTimeTolerance) {
        Render(0.0, true);
        if (!completed) Finish();
        return true;
    }
    Render(elapsed - delay, false);
    return false;
}

void Tween::Render(double position, bool atEnd) {
    if (TargetDestroyed()) {
        killed = true;
        return;
    }
    int loop = 0;
    double local = duration;
    if (atEnd) {
        loop = loops > 0 ? loops - 1 : lastLoop;
    } else if (duration > 0.0f) {
        loop = static_cast<int>(std::floor(position / duration));
        local = position - static_cast<double>(loop) * duration;
        if (loops >= 0 && loop >= loops) {  // rounding at the very end
            loop = loops - 1;
            local = duration;
        }
    }
    if (loop != lastLoop) {
        OnLoop(loopType == LoopType::Yoyo && lastLoop % 2 == 1);
        lastLoop = loop;
    }
    const bool backwards = loopType == LoopType::Yoyo && loop % 2 == 1;
    if (backwards) local = duration - local;
    const float fraction = duration > 0.0f ? static_cast<float>(local / duration) : 1.0f;
    Apply(local, Easing::Evaluate(ease, fraction));
    if (onUpdate) onUpdate();
}

void Tween::Finish() {
    completed = true;
    if (onComplete) onComplete();
}

void Tween::Kill(bool complete) {
    if (!IsActive()) return;
    if (complete && !TargetDestroyed()) {
        if (!started) {
            started = true;
            Capture();
        }
        Render(0.0, true);
        Finish();
    }
    killed = true;
}

void Tween::Rewind() {
    completed = false;
    lastLoop = 0;
}

}  // namespace engine
