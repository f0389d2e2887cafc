#pragma once
// Value animations from game code: static calls over the current world's TweenSystem.
//
//   Tweens::To([this] { return currentCurveHor; },
//              [this](float v) { currentCurveHor = v; UpdateCurves(); }, target, curveDuration)
//       .SetTarget(this);
//   Tweens::Kill(this);  // stops every tween whose target is this component
//
// A tween starts from the value its target has when it begins (after its delay), uses the
// default ease unless given one, and runs on game time unless SetRealTime. Tweens of scene
// objects and interface elements take that object as their target: they can be killed by it and
// stop silently once it is destroyed. Without a TweenSystem in the world every call logs once
// and hands back an empty handle.

#include <concepts>
#include <cstddef>
#include <functional>
#include <glm/glm.hpp>
#include <type_traits>

#include "engine/core/EngineObject.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class SceneObject;
class TweenSystem;

class Tweens {
public:
    /// The current world's tween system, or nullptr (logged once) when it has none.
    static TweenSystem* System();

    // ---- Any value, through a getter and a setter ----
    static TweenHandle To(std::function<float()> getter, std::function<void(float)> setter,
                          float end, float duration);
    static TweenHandle To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
                          glm::vec2 end, float duration);
    static TweenHandle To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                          glm::vec3 end, float duration);
    static TweenHandle To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
                          glm::vec4 end, float duration);

    // ---- A variable; it must outlive the tween (give its owner as target to be sure) ----
    static TweenHandle To(float& value, float end, float duration);
    static TweenHandle To(glm::vec2& value, glm::vec2 end, float duration);
    static TweenHandle To(glm::vec3& value, glm::vec3 end, float duration);
    static TweenHandle To(glm::vec4& value, glm::vec4 end, float duration);

    // ---- Scene object placement; the object is the target ----
    static TweenHandle Move(SceneObject& object, glm::vec3 end, float duration);
    static TweenHandle MoveLocal(SceneObject& object, glm::vec3 end, float duration);
    static TweenHandle MoveLocalX(SceneObject& object, float end, float duration);
    static TweenHandle MoveLocalY(SceneObject& object, float end, float duration);
    static TweenHandle MoveLocalZ(SceneObject& object, float end, float duration);
    static TweenHandle Scale(SceneObject& object, glm::vec3 end, float duration);
    static TweenHandle Scale(SceneObject& object, float uniformEnd, float duration);

    // ---- Anything with a colour: Color() and SetColor(glm::vec4), RGBA 0..1 ----
    /// Alpha only; red, green and blue stay as they are at every step.
    template <typename G>
    static TweenHandle Fade(G& graphic, float endAlpha, float duration);
    template <typename G>
    static TweenHandle Color(G& graphic, glm::vec4 end, float duration);

    // ---- Interface rectangles: AnchoredPosition() and SetAnchoredPosition(glm::vec2) ----
    template <typename R>
    static TweenHandle MoveAnchored(R& rect, glm::vec2 end, float duration);
    template <typename R>
    static TweenHandle MoveAnchoredX(R& rect, float end, float duration);
    template <typename R>
    static TweenHandle MoveAnchoredY(R& rect, float end, float duration);

    // ---- Sequences ----
    static SequenceHandle Sequence();

    // ---- Control ----
    /// Kills the tweens whose target is `target` (not those inside sequences); with `complete`
    /// they jump to their end values and call their completion first. Returns how many.
    static int Kill(const void* target, bool complete = false);
    template <typename T>
    requires std::derived_from<T, EngineObject>
    static int Kill(const T* target, bool complete = false) {
        return Kill(target ? TweenKey(*target) : nullptr, complete);
    }
    /// Kills every tween of the world, without completing any.
    static int KillAll();
    static bool IsTweening(const void* target);
    template <typename T>
    requires std::derived_from<T, EngineObject>
    static bool IsTweening(const T* target) {
        return IsTweening(target ? TweenKey(*target) : nullptr);
    }
    static size_t ActiveCount();
    static void SetDefaultEase(Ease ease);
    static Ease DefaultEase();

private:
    template <typename T>
    static TweenHandle Targeted(TweenHandle handle, T& target) {
        if constexpr (std::is_base_of_v<EngineObject, T>)
            handle.SetTarget(static_cast<const EngineObject&>(target));
        else
            handle.SetTarget(static_cast<const void*>(&target));
        return handle;
    }
};

// ---- templates ----

template <typename G>
TweenHandle Tweens::Fade(G& graphic, float endAlpha, float duration) {
    G* g = &graphic;
    return Targeted(To([g] { return g->Color().w; },
                       [g](float a) {
                           glm::vec4 c = g->Color();
                           c.w = a;
                           g->SetColor(c);
                       },
                       endAlpha, duration),
                    graphic);
}

template <typename G>
TweenHandle Tweens::Color(G& graphic, glm::vec4 end, float duration) {
    G* g = &graphic;
    return Targeted(To([g] { return glm::vec4(g->Color()); }, [g](glm::vec4 c) { g->SetColor(c); },
                       end, duration),
                    graphic);
}

template <typename R>
TweenHandle Tweens::MoveAnchored(R& rect, glm::vec2 end, float duration) {
    R* r = &rect;
    return Targeted(To([r] { return glm::vec2(r->AnchoredPosition()); },
                       [r](glm::vec2 p) { r->SetAnchoredPosition(p); }, end, duration),
                    rect);
}

template <typename R>
TweenHandle Tweens::MoveAnchoredX(R& rect, float end, float duration) {
    R* r = &rect;
    return Targeted(
        To([r] { return r->AnchoredPosition().x; },
           [r](float x) { r->SetAnchoredPosition(glm::vec2(x, r->AnchoredPosition().y)); }, end,
           duration),
        rect);
}

template <typename R>
TweenHandle Tweens::MoveAnchoredY(R& rect, float end, float duration) {
    R* r = &rect;
    return Targeted(
        To([r] { return r->AnchoredPosition().y; },
           [r](float y) { r->SetAnchoredPosition(glm::vec2(r->AnchoredPosition().x, y)); }, end,
           duration),
        rect);
}

}  // namespace engine
