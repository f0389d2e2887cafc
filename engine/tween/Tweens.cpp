/*
 * Makes tweens and sequences for the current world's TweenSystem and passes control calls on to
 * it. The value and placement calls end in Start, which builds a ValueTween from a getter and a
 * setter and queues it; placement calls then go through OfObject, which ties the tween to its
 * object. Queued tweens first run in the next tween stage, which leaves the caller time to chain
 * settings or put them in a sequence. Without a system the creating calls return empty handles.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/FramePool.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/ValueTween.h"

namespace engine {
namespace {

// Shared by all callers of System, so a game that asks every frame gets one warning, not
// thousands.
StaticValue<bool> missingSystemLogged{false};

template <typename T>
TweenHandle Start(typename ValueTween<T>::Getter getter, typename ValueTween<T>::Setter setter,
                  const T& end, float duration) {
    TweenSystem* system = Tweens::System();
    if (!system) return {};
    if (!getter || !setter) {
        Log::Warning("tween", "A tween was made without a getter or a setter; nothing animates.");
        return {};
    }
    // Negated so that NaN fails the test too and is set to 0 along with negative durations.
    if (!(duration >= 0.0f)) {
        Log::Warning("tween",
                     "A tween was given the duration {} s; it jumps to its end value instead.",
                     duration);
        duration = 0.0f;
    }
    // from the routine pool: a game starts tweens all the time (every bend of the road is one)
    // and a steady frame should not reach the system heap for them
    auto tween = std::allocate_shared<ValueTween<T>>(FramePool::Allocator<ValueTween<T>>(),
                                                     std::move(getter), std::move(setter), end);
    tween->duration = duration;
    // Copied now, so a later SetDefaultEase does not reach this tween.
    tween->ease = system->defaultEase;
    system->Add(tween);
    return TweenHandle(std::move(tween));
}

// Placement tweens read and write through the object, which they take as their target, so the
// setter is never called once the object is gone.
TweenHandle OfObject(TweenHandle handle, SceneObject& object) {
    // On an empty handle SetTarget does nothing, so a failed Start passes through here unchanged.
    return handle.SetTarget(static_cast<const EngineObject&>(object));
}

}  // namespace

TweenSystem* Tweens::System() {
    World* world = World::CurrentOrNull();
    TweenSystem* system = world ? world->GetSubsystem<TweenSystem>() : nullptr;
    if (!system && !*missingSystemLogged) {
        missingSystemLogged = true;
        Log::Warning("tween",
                     "A value animation was asked for, but the world has no TweenSystem; add one "
                     "with World::AddSubsystem at start-up. Nothing will animate.");
    }
    return system;
}

// ---- values ----

TweenHandle Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                       float duration) {
    // The getter is kept, not called here: the start value is read when the tween starts, after
    // any delay.
    return Start<float>(std::move(getter), std::move(setter), end, duration);
}
TweenHandle Tweens::To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
                       glm::vec2 end, float duration) {
    return Start<glm::vec2>(std::move(getter), std::move(setter), end, duration);
}
TweenHandle Tweens::To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                       glm::vec3 end, float duration) {
    return Start<glm::vec3>(std::move(getter), std::move(setter), end, duration);
}
TweenHandle Tweens::To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
                       glm::vec4 end, float duration) {
    return Start<glm::vec4>(std::move(getter), std::move(setter), end, duration);
}

TweenHandle Tweens::To(float& value, float end, float duration) {
    // The lambdas hold this address and no target is set, so the variable must outlive the tween,
    // and Kill by target finds the tween only after a SetTarget.
    float* v = &value;
    return Start<float>([v] { return *v; }, [v](float x) { *v = x; }, end, duration);
}
TweenHandle Tweens::To(glm::vec2& value, glm::vec2 end, float duration) {
    glm::vec2* v = &value;
    return Start<glm::vec2>([v] { return *v; }, [v](glm::vec2 x) { *v = x; }, end, duration);
}
TweenHandle Tweens::To(glm::vec3& value, glm::vec3 end, float duration) {
    glm::vec3* v = &value;
    return Start<glm::vec3>([v] { return *v; }, [v](glm::vec3 x) { *v = x; }, end, duration);
}
TweenHandle Tweens::To(glm::vec4& value, glm::vec4 end, float duration) {
    glm::vec4* v = &value;
    return Start<glm::vec4>([v] { return *v; }, [v](glm::vec4 x) { *v = x; }, end, duration);
}

// ---- placement ----

TweenHandle Tweens::Move(SceneObject& object, glm::vec3 end, float duration) {
    Transform* t = &object.GetTransform();
    return OfObject(Start<glm::vec3>([t] { return t->Position(); },
                                     [t](glm::vec3 p) { t->SetPosition(p); }, end, duration),
                    object);
}

TweenHandle Tweens::MoveLocal(SceneObject& object, glm::vec3 end, float duration) {
    Transform* t = &object.GetTransform();
    return OfObject(Start<glm::vec3>([t] { return t->LocalPosition(); },
                                     [t](glm::vec3 p) { t->SetLocalPosition(p); }, end, duration),
                    object);
}

namespace {
TweenHandle MoveLocalAxis(SceneObject& object, int axis, float end, float duration) {
    Transform* t = &object.GetTransform();
    return OfObject(Start<float>([t, axis] { return t->LocalPosition()[axis]; },
                                 [t, axis](float v) {
                                     // Read afresh at each write so that only one axis changes: v
                                     // = 2 on axis 1 turns (5, 1, 0) into (5, 2, 0). Tweens on the
                                     // other axes can then run at the same time.
                                     glm::vec3 p = t->LocalPosition();
                                     p[axis] = v;
                                     t->SetLocalPosition(p);
                                 },
                                 end, duration),
                    object);
}
}  // namespace

TweenHandle Tweens::MoveLocalX(SceneObject& object, float end, float duration) {
    return MoveLocalAxis(object, 0, end, duration);
}
TweenHandle Tweens::MoveLocalY(SceneObject& object, float end, float duration) {
    return MoveLocalAxis(object, 1, end, duration);
}
TweenHandle Tweens::MoveLocalZ(SceneObject& object, float end, float duration) {
    return MoveLocalAxis(object, 2, end, duration);
}

TweenHandle Tweens::Scale(SceneObject& object, glm::vec3 end, float duration) {
    Transform* t = &object.GetTransform();
    return OfObject(Start<glm::vec3>([t] { return t->LocalScale(); },
                                     [t](glm::vec3 s) { t->SetLocalScale(s); }, end, duration),
                    object);
}

TweenHandle Tweens::Scale(SceneObject& object, float uniformEnd, float duration) {
    return Scale(object, glm::vec3(uniformEnd), duration);
}

// ---- sequences and control ----

SequenceHandle Tweens::Sequence() {
    TweenSystem* system = System();
    if (!system) return {};
    // The ease is left linear: the tweens inside bring their own, and a second curve would bend
    // the whole timeline on top.
    auto sequence =
        std::allocate_shared<engine::Sequence>(FramePool::Allocator<engine::Sequence>());
    // Queued while still empty: tweens must go in before the next tween stage starts it, after
    // which Place refuses them.
    system->Add(sequence);
    return SequenceHandle(std::move(sequence));
}

int Tweens::Kill(const void* target, bool complete) {
    TweenSystem* system = System();
    // Tweens inside a sequence are neither stopped nor counted on their own; the sequence is found
    // by its own target. A null target kills nothing and gives 0.
    return system ? system->Kill(target, complete) : 0;
}

int Tweens::KillAll() {
    TweenSystem* system = System();
    // No onComplete is called, and values stay where the last update left them.
    return system ? system->KillAll() : 0;
}

bool Tweens::IsTweening(const void* target) {
    TweenSystem* system = System();
    // A child's target counts only if the sequence has it as well: for a sequence on A with a
    // child on B, asking about B gives false.
    return system && system->IsTweening(target);
}

size_t Tweens::ActiveCount() {
    TweenSystem* system = System();
    // A sequence counts as one, however many tweens it holds.
    return system ? system->ActiveCount() : 0;
}

void Tweens::SetDefaultEase(Ease ease) {
    if (TweenSystem* system = System()) system->defaultEase = ease;
}

Ease Tweens::DefaultEase() {
    TweenSystem* system = System();
    // The fallback matches the value a new TweenSystem starts with.
    return system ? system->defaultEase : Ease::OutQuad;
}

}  // namespace engine
