#pragma once
// What the Tweens facade hands back: a handle to one tween whose settings chain,
//
//   Tweens::Scale(button, 1.1f, 0.5f).SetEase(Ease::OutBack).SetRealTime().OnComplete(done);
//
// A handle stays safe to use after its tween has finished or been killed: it then reads as not
// active and its setters do nothing. An empty handle (no tween system, say) behaves the same.

#include <concepts>
#include <functional>
#include <memory>

#include "engine/core/EngineObject.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<Tween> tween) : tween(std::move(tween)) {}

    TweenHandle& SetEase(Ease ease);
    /// Seconds before the start value is read and the animation begins.
    TweenHandle& SetDelay(float seconds);
    /// `count` runs in all; -1 for ever.
    TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
    /// Runs on real (unscaled) time, also while the game is paused at time scale 0.
    TweenHandle& SetRealTime(bool value = true);
    /// The key for Tweens::Kill(target); any address.
    TweenHandle& SetTarget(const void* key);
    /// An engine object as key; the tween also stops silently once it is destroyed.
    TweenHandle& SetTarget(const EngineObject& object);
    template <typename T>
    requires std::derived_from<T, EngineObject> TweenHandle& SetTarget(const T* object) {
        return object ? SetTarget(static_cast<const EngineObject&>(*object))
                      : SetTarget(static_cast<const void*>(nullptr));
    }
    TweenHandle& OnUpdate(std::function<void()> callback);
    TweenHandle& OnComplete(std::function<void()> callback);

    /// Stops it; with `complete` it jumps to its end value and calls its completion first.
    void Kill(bool complete = false);
    /// Running or waiting out its delay; false once finished or killed, or for an empty handle.
    bool IsActive() const { return tween && tween->IsActive() && !tween->TargetDestroyed(); }
    bool IsComplete() const { return tween && tween->IsComplete(); }
    explicit operator bool() const { return tween != nullptr; }

    Tween* Get() const { return tween.get(); }
    const std::shared_ptr<Tween>& Shared() const { return tween; }

private:
    std::shared_ptr<Tween> tween;
};

/// The key a tween of this engine object is killed by.
inline const void* TweenKey(const EngineObject& object) {
    return &object;
}

}  // namespace engine
