/*
 * Writes settings straight into the shared tween, so copies of a handle all change the same
 * animation; an empty handle ignores each call.
 */
#include "engine/tween/TweenHandle.h"

namespace engine {

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (tween) tween->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    // Written so that NaN, like a negative delay, becomes 0.
    if (tween) tween->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
    if (tween) {
        tween->loops = count < 0 ? -1 : count;
        tween->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetRealTime(bool value) {
    if (tween) tween->realTime = value;
    return *this;
}

TweenHandle& TweenHandle::SetTarget(const void* key) {
    if (tween) {
        tween->target = key;
        // A plain key has no lifetime; a token kept from an earlier object would still stop the
        // tween when that object is destroyed.
        tween->targetLife.reset();
    }
    return *this;
}

TweenHandle& TweenHandle::SetTarget(const EngineObject& object) {
    if (tween) {
        tween->target = TweenKey(object);
        tween->targetLife = object.Life();
    }
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
    if (tween) tween->onUpdate = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (tween) tween->onComplete = std::move(callback);
    return *this;
}

void TweenHandle::Kill(bool complete) {
    if (tween) tween->Kill(complete);
}

}  // namespace engine
