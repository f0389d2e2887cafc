/*
 * Plays a set of tweens along one timeline and is itself clocked like any other tween. Place files
 * each child with its start time and lengthens the timeline, and Capture sorts the children once
 * at the start. From then on Apply turns the eased fraction into a timeline position and moves the
 * children there. Building must end before the start, since Place refuses tweens after it.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/core/FramePool.h"
#include "engine/core/Log.h"
#include "engine/tween/CallbackTween.h"

namespace engine {

Sequence::~Sequence() {
    // Handles can keep a child alive longer than the sequence, so its raw parent pointer must be
    // cleared.
    for (Child& c : children) c.tween->parent = nullptr;
}

bool Sequence::Append(const std::shared_ptr<Tween>& tween) {
    // Read before Place, which pushes duration out to the end of the new tween.
    const double at = duration;
    if (!Place(at, tween)) return false;
    lastPlacedStart = at;
    return true;
}

bool Sequence::Join(const std::shared_ptr<Tween>& tween) {
    return Place(lastPlacedStart, tween);
}

bool Sequence::Insert(double at, const std::shared_ptr<Tween>& tween) {
    return Place(std::max(at, 0.0), tween);
}

void Sequence::AppendInterval(double seconds) {
    if (seconds > 0.0) duration += static_cast<float>(seconds);
}

void Sequence::AppendCallback(std::function<void()> callback) {
    auto call = std::allocate_shared<CallbackTween>(FramePool::Allocator<CallbackTween>());
    call->onComplete = std::move(callback);
    Place(duration, call);
}

bool Sequence::Place(double at, const std::shared_ptr<Tween>& tween) {
    const char* refusal = nullptr;
    if (!tween)
        refusal = "an empty tween handle";
    else if (tween.get() == this)
        refusal = "the sequence itself";
    else if (tween->IsNested())
        refusal = "a tween that is already in a sequence";
    else if (tween->HasStarted() || !tween->IsActive())
        refusal = "a tween that has already started, finished or been killed";
    else if (HasStarted())
        refusal = "a tween into a sequence that has already started";
    if (refusal) {
        Log::Warning("tween",
                     "A sequence cannot take {}; make the tween and put it in the sequence in the "
                     "same frame, before the sequence starts.",
                     refusal);
        return false;
    }
    // An endless tween has an infinite TotalDuration, which would make the timeline infinite too.
    if (tween->loops < 0) {
        Log::Warning("tween",
                     "A tween that loops for ever cannot end inside a sequence; it runs once.");
        tween->loops = 1;
    }
    tween->parent = this;
    // A sequence made for one object stops with it, like its tweens.
    if (!target && tween->target) {
        target = tween->target;
        targetLife = tween->targetLife;
    }
    children.push_back({at, tween});
    // A 2 s tween with a 0.5 s delay placed at 3 ends at 5.5; one that ends inside the timeline
    // leaves duration alone.
    duration = std::max(duration, static_cast<float>(at + tween->TotalDuration()));
    return true;
}

void Sequence::Capture() {
    std::stable_sort(children.begin(), children.end(),
                     [](const Child& a, const Child& b) { return a.start < b.start; });
    lastTime = 0.0;
}

void Sequence::Apply(double /*local*/, float eased) {
    // An ease that overshoots can turn the timeline round in mid-loop: with a duration of 4,
    // fractions 0.25 then 0.2 give 1.0 then 0.8, so the children run backwards.
    const double time = static_cast<double>(duration) * eased;
    MoveChildrenTo(time, time < lastTime);
}

// Going forwards the later tweens write last; going backwards the earlier ones do, so that a
// value animated by two tweens in a row shows the one whose span holds the position.
void Sequence::MoveChildrenTo(double time, bool backwards) {
    lastTime = time;
    const size_t n = children.size();
    for (size_t i = 0; i < n; ++i) {
        Child& c = children[backwards ? n - 1 - i : i];
        c.tween->GoTo(time - c.start);
    }
}

void Sequence::OnLoop(bool previousRanBackwards) {
    // Children stay completed through a backward loop, so their onComplete stays quiet; the Rewind
    // at its end lets the next forward loop call it again.
    if (previousRanBackwards) {
        MoveChildrenTo(0.0, true);
        for (Child& c : children) c.tween->Rewind();
        return;
    }
    // A frame can step past the loop's end, so the children are first brought to that end and
    // complete there.
    MoveChildrenTo(duration, false);
    if (loopType == LoopType::Restart) {
        for (Child& c : children) c.tween->Rewind();
        MoveChildrenTo(0.0, true);
    }
}

void Sequence::Rewind() {
    Tween::Rewind();
    for (Child& c : children) c.tween->Rewind();
}

}  // namespace engine
