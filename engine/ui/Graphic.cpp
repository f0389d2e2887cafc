/*
 * Computes the drawn colour and looks up the graphic's rectangle.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

glm::vec4 Graphic::DrawColor() const {
    glm::vec4 c = color * stateTint;
    c.w *= CanvasGroup::AlphaOf(GetObject());
    return c;
}

RectTransform* Graphic::Rect() const {
    // An empty result is looked up again next time, so a RectTransform added later is found.
    if (RectTransform* r = rect.Get()) return r;
    rect = GetObject().GetComponent<RectTransform>();
    return rect.Get();
}

}  // namespace engine
