#pragma once
// A timeline of tweens. Append places a tween after everything so far, Join alongside the last
// one placed, Insert at a given time; AppendInterval leaves a gap and AppendCallback places a
// call. The sequence is itself a tween: its ease (linear unless set) bends the whole timeline,
// and it loops, delays, runs on real time and is killed like any other tween. Each tween in it
// reads its start value when the timeline reaches it, so an appended tween starts from where the
// ones before it left the value.
//
// Put a tween in a sequence in the frame it was made, before it starts; from then on the
// sequence drives it and its own real-time setting is ignored. A sequence without a target of
// its own takes that of the first tween placed in it that has one, so Tweens::Kill(object) and
// the object's destruction reach it.

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
public:
    Sequence() = default;
    ~Sequence() override;

    /// Each returns false (and logs) when the tween cannot join: already started, already in a
    /// sequence, or this sequence has started.
    bool Append(const std::shared_ptr<Tween>& tween);
    bool Join(const std::shared_ptr<Tween>& tween);
    bool Insert(double at, const std::shared_ptr<Tween>& tween);
    void AppendInterval(double seconds);
    void AppendCallback(std::function<void()> callback);

    size_t ChildCount() const { return children.size(); }

protected:
    void Capture() override;
    void Apply(double local, float eased) override;
    void OnLoop(bool previousRanBackwards) override;
    void Rewind() override;

private:
    struct Child {
        double start;
        std::shared_ptr<Tween> tween;
    };

    bool Place(double at, const std::shared_ptr<Tween>& tween);
    void MoveChildrenTo(double time, bool backwards);

    std::vector<Child> children;
    double lastPlacedStart = 0.0;  // where Join puts the next tween
    double lastTime = 0.0;         // timeline position last written
};

}  // namespace engine
