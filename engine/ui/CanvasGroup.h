#pragma once
// An alpha and an interaction switch for a whole subtree, so a panel fades and locks as one.
// Nested groups multiply their alpha; any group that is not interactable makes the buttons and
// sliders below it ignore the pointer and Click().

#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
  public:
    // ---- Authored ----
    float alpha = 1.0f;          ///< 0..1, multiplies every graphic below
    bool interactable = true;    ///< buttons, sliders and scroll views below respond
    bool blocksRaycasts = true;  ///< graphics below can be hit by the pointer

    float Alpha() const { return alpha; }
    void SetAlpha(float value);

    /// Product of the alphas of every enabled group on `object` and above it.
    static float AlphaOf(const class SceneObject& object);
    /// False when an enabled group on `object` or above it is not interactable.
    static bool InteractableAt(const class SceneObject& object);
    /// False when an enabled group on `object` or above it does not block raycasts.
    static bool BlocksRaycastsAt(const class SceneObject& object);
};

}  // namespace engine
