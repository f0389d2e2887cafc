/*
 * Forwards chained calls to one sequence and returns the same handle, so timeline calls and
 * settings can be mixed in one expression. On an empty handle each call does nothing. Whether the
 * sequence took a tween is not passed on: a refusal shows only in the log.
 */
#include "engine/tween/SequenceHandle.h"

namespace engine {

SequenceHandle& SequenceHandle::Append(const TweenHandle& tween) {
    // An empty tween handle passes a null pointer here, which Place refuses with a warning.
    if (sequence) sequence->Append(tween.Shared());
    return *this;
}

SequenceHandle& SequenceHandle::Join(const TweenHandle& tween) {
    if (sequence) sequence->Join(tween.Shared());
    return *this;
}

SequenceHandle& SequenceHandle::Insert(float seconds, const TweenHandle& tween) {
    if (sequence) sequence->Insert(seconds, tween.Shared());
    return *this;
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
    if (sequence) sequence->AppendInterval(seconds);
    return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> callback) {
    if (sequence) sequence->AppendCallback(std::move(callback));
    return *this;
}

SequenceHandle& SequenceHandle::SetEase(Ease ease) {
    // The qualified name reaches the base setter; unqualified, this would call itself for ever.
    TweenHandle::SetEase(ease);
    return *this;
}

SequenceHandle& SequenceHandle::SetDelay(float seconds) {
    TweenHandle::SetDelay(seconds);
    return *this;
}

SequenceHandle& SequenceHandle::SetLoops(int count, LoopType type) {
    TweenHandle::SetLoops(count, type);
    return *this;
}

SequenceHandle& SequenceHandle::SetRealTime(bool value) {
    TweenHandle::SetRealTime(value);
    return *this;
}

SequenceHandle& SequenceHandle::SetTarget(const void* key) {
    TweenHandle::SetTarget(key);
    return *this;
}

SequenceHandle& SequenceHandle::SetTarget(const EngineObject& object) {
    TweenHandle::SetTarget(object);
    return *this;
}

SequenceHandle& SequenceHandle::OnUpdate(std::function<void()> callback) {
    TweenHandle::OnUpdate(std::move(callback));
    return *this;
}

SequenceHandle& SequenceHandle::OnComplete(std::function<void()> callback) {
    TweenHandle::OnComplete(std::move(callback));
    return *this;
}

}  // namespace engine
