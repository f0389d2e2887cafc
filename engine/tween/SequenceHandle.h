#pragma once
// A handle to a Sequence: the TweenHandle settings plus the timeline building calls, all
// chaining.
//
//   Tweens::Sequence()
//       .Append(Tweens::MoveLocalY(label, y + 200, 2.5f))
//       .Join(Tweens::Fade(text, 0.0f, 5.0f))
//       .SetEase(Ease::OutCubic);

#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class SequenceHandle : public TweenHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::shared_ptr<engine::Sequence> sequence)
        : TweenHandle(sequence), sequence(sequence.get()) {}

    /// After everything placed so far.
    SequenceHandle& Append(const TweenHandle& tween);
    /// At the same time as the tween placed last.
    SequenceHandle& Join(const TweenHandle& tween);
    /// At `seconds` from the start of the timeline.
    SequenceHandle& Insert(float seconds, const TweenHandle& tween);
    SequenceHandle& AppendInterval(float seconds);
    SequenceHandle& AppendCallback(std::function<void()> callback);

    // The TweenHandle settings, returning the sequence handle so chains can go on.
    SequenceHandle& SetEase(Ease ease);
    SequenceHandle& SetDelay(float seconds);
    SequenceHandle& SetLoops(int count, LoopType type = LoopType::Restart);
    SequenceHandle& SetRealTime(bool value = true);
    SequenceHandle& SetTarget(const void* key);
    SequenceHandle& SetTarget(const EngineObject& object);
    template <typename T>
    requires std::derived_from<T, EngineObject> SequenceHandle& SetTarget(const T* object) {
        TweenHandle::SetTarget(object);
        return *this;
    }
    SequenceHandle& OnUpdate(std::function<void()> callback);
    SequenceHandle& OnComplete(std::function<void()> callback);

    engine::Sequence* GetSequence() const { return sequence; }

private:
    engine::Sequence* sequence = nullptr;  // the handle's tween, kept alive by it
};

}  // namespace engine
