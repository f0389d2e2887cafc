#pragma once
// One value animation: from the value its target has when the animation starts to an end value,
// over a duration, along an easing curve. Concrete kinds (ValueTween, Sequence, CallbackTween)
// say how the start value is read and how a point of the curve is written.
//
// A tween is made through the Tweens facade and driven by the TweenSystem once per frame, or by
// the Sequence it was put in. Time is game time unless `realTime` is set. Its clock reads:
//
//   |-- delay --|-- loop 1 --|-- loop 2 --| ...   the start value is read when the delay ends
//
// A tween with a target object stops silently, without any callback, once that object has been
// destroyed; its setter is never called on a dead object.

#include <functional>
#include <memory>

#include "engine/core/EngineObject.h"
#include "engine/tween/Easing.h"

namespace engine {

class Sequence;

enum class LoopType {
    Restart,  ///< every loop runs from the start value to the end value
    Yoyo,     ///< every other loop runs backwards
};

class Tween {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // ---- Settings (set before the tween starts; TweenHandle chains them) ----
    float duration = 0.0f;  ///< s per loop; 0 jumps to the end value on the first update
    float delay = 0.0f;     ///< s before the start, not repeated by loops
    Ease ease = Ease::Linear;
    int loops = 1;  ///< number of runs; -1 repeats for ever
    LoopType loopType = LoopType::Restart;
    bool realTime = false;  ///< runs on unscaled time, also while the time scale is 0
    /// Identifies the tween for Tweens::Kill(target) and IsTweening; any address will do.
    const void* target = nullptr;
    /// When set, the tween stops silently once this object is destroyed.
    std::shared_ptr<LifeToken> targetLife;
    std::function<void()> onUpdate;    ///< after each change of the value
    std::function<void()> onComplete;  ///< once, after the last loop reached its end

    // ---- Running state ----

    /// Neither finished nor killed (a tween waiting out its delay is active).
    bool IsActive() const { return !completed && !killed; }
    bool IsComplete() const { return completed; }
    bool IsKilled() const { return killed; }
    bool HasStarted() const { return started; }
    /// s since the tween was first updated, delay included.
    double Elapsed() const { return elapsed; }
    /// Delay plus every loop; infinite for endless loops.
    double TotalDuration() const;
    /// The target object is gone (never true for a tween without a target object).
    bool TargetDestroyed() const { return targetLife && !targetLife->alive; }
    /// Inside a sequence, which drives it; the TweenSystem leaves it alone.
    bool IsNested() const { return parent != nullptr; }

    /// Moves the clock forward by `dt` s and writes the value. Returns true once the tween is
    /// finished or killed.
    bool Advance(double dt);
    /// Moves the clock to `time` s (delay included) and writes the value; used by sequences,
    /// which may move it backwards.
    bool GoTo(double time);
    /// Stops the tween. With `complete`, it first jumps to its end value and calls onComplete.
    void Kill(bool complete = false);

protected:
    Tween() = default;

    /// Reads the start value from the target.
    virtual void Capture() = 0;
    /// Writes the value at `local` s into the current loop (0 to duration), where `eased` is
    /// the easing curve's fraction there.
    virtual void Apply(double local, float eased) = 0;
    /// A new loop is about to be written; `previousRanBackwards` tells how the last one ran.
    virtual void OnLoop(bool /*previousRanBackwards*/) {}

private:
    friend class Sequence;

    /// Writes the value at `position` s after the delay, or the final value when `atEnd`.
    void Render(double position, bool atEnd);
    void Finish();

protected:
    /// Forgets completion so that a looping sequence can run the tween again.
    virtual void Rewind();

private:
    double elapsed = 0.0;  // double, so that sixty frames of 1/60 s make a whole second
    int lastLoop = 0;
    bool started = false;
    bool completed = false;
    bool killed = false;
    Sequence* parent = nullptr;
};

}  // namespace engine
