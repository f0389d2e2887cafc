/*
 * Combines the groups on an object and its ancestors by walking up the parents on every call.
 * Nothing is cached, so a changed group or a new parent counts at the next call, and disabled
 * groups are skipped.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine {

void CanvasGroup::SetAlpha(float value) {
    alpha = std::clamp(value, 0.0f, 1.0f);
}

float CanvasGroup::AlphaOf(const SceneObject& object) {
    // Without groups the result stays 1; two nested groups at 0.5 give 0.25.
    float a = 1.0f;
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (auto* g = o->GetComponent<CanvasGroup>(); g && g->Enabled()) a *= g->alpha;
    return a;
}

bool CanvasGroup::InteractableAt(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (auto* g = o->GetComponent<CanvasGroup>(); g && g->Enabled() && !g->interactable)
            return false;
    return true;
}

bool CanvasGroup::BlocksRaycastsAt(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (auto* g = o->GetComponent<CanvasGroup>(); g && g->Enabled() && !g->blocksRaycasts)
            return false;
    return true;
}

}  // namespace engine
