/*
 * Works out where an element lies by recursing up to the canvas, then applying one
 * ComputeFromParent step per level on the way back down. LocalRect, WorldMapping and WorldRect
 * each run the whole of Placement and use different parts of its result, so their cost grows with
 * the depth of the element.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

void RectTransform::Stretch(float margin) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    anchoredPosition = {0.0f, 0.0f};
    // A margin of 10 gives -20, which a centred pivot splits into 10 units on each side.
    sizeDelta = {-2.0f * margin, -2.0f * margin};
}

UiRect RectTransform::LocalRect() const {
    UiRect rect;
    UiMapping mapping;
    Placement(rect, mapping);
    return rect;
}

UiMapping RectTransform::WorldMapping() const {
    UiRect rect;
    UiMapping mapping;
    Placement(rect, mapping);
    return mapping;
}

UiRect RectTransform::WorldRect() const {
    UiRect rect;
    UiMapping mapping;
    Placement(rect, mapping);
    return mapping.Apply(rect);
}

glm::vec2 RectTransform::WorldPosition() const {
    // The element's own frame has its origin at the pivot, so the mapping's offset is the pivot's
    // position.
    return WorldMapping().offset;
}

void RectTransform::SetWorldPosition(glm::vec2 p) {
    // Each unit of anchored position moves the pivot by the parent's scale.
    glm::vec2 parentScale{1.0f};
    if (RectTransform* parent = ParentRect()) parentScale = parent->WorldMapping().scale;
    // Under a parent scaled by 2, a move of 30 canvas units adds 15 here.
    anchoredPosition += (p - WorldPosition()) / parentScale;
}

RectTransform* RectTransform::ParentRect() const {
    if (GetObject().GetComponent<Canvas>()) return nullptr;
    for (SceneObject* o = GetObject().Parent(); o; o = o->Parent()) {
        // Tested before the Canvas, so a canvas root that has a RectTransform is still returned as
        // the parent.
        if (auto* r = o->GetComponent<RectTransform>()) return r;
        if (o->GetComponent<Canvas>()) return nullptr;
    }
    return nullptr;
}

Canvas* RectTransform::GetCanvas() const {
    return GetObject().GetComponentInParent<Canvas>();
}

void RectTransform::ComputeFromParent(const UiRect& parentRect, const UiMapping& parentMapping,
                                      UiRect& outRect, UiMapping& outMapping) const {
    const glm::vec2 parentSize = parentRect.Size();
    const glm::vec2 aMin = parentRect.min + anchorMin * parentSize;
    const glm::vec2 aMax = parentRect.min + anchorMax * parentSize;
    const glm::vec2 size = (aMax - aMin) + sizeDelta;
    // For a parent spanning 0 to 200, anchors 0.25 and 0.75 give 50 and 150; sizeDelta -20 makes
    // the size 80, and pivot 0.5 lands on 100, so the own rectangle runs from -40 to 40.
    const glm::vec2 pivotInParent = aMin + (aMax - aMin) * pivot + anchoredPosition;
    outRect = {-pivot * size, (glm::vec2(1.0f) - pivot) * size};
    const glm::vec3 s = GetObject().GetTransform().LocalScale();
    outMapping.offset = parentMapping.Apply(pivotInParent);
    // The element's own scale goes into the mapping only, so outRect stays unscaled and the pivot
    // does not move.
    outMapping.scale = parentMapping.scale * glm::vec2(s.x, s.y);
}

// A canvas root spans its canvas with the identity mapping; any other element is placed in its
// parent's rectangle (the canvas, or the screen when it has no canvas above).
void RectTransform::Placement(UiRect& rect, UiMapping& mapping) const {
    if (Canvas* own = GetObject().GetComponent<Canvas>()) {
        rect = own->Rect();
        mapping = UiMapping{};
        return;
    }
    UiRect parentRect;
    UiMapping parentMapping;
    if (RectTransform* parent = ParentRect()) {
        parent->Placement(parentRect, parentMapping);
    } else if (Canvas* canvas = GetCanvas()) {
        // parentMapping keeps its default here and in the branch below, as a canvas root's mapping
        // does.
        parentRect = canvas->Rect();
    } else {
        parentRect = {{0.0f, 0.0f}, glm::vec2(Canvas::ScreenSize())};
    }
    ComputeFromParent(parentRect, parentMapping, rect, mapping);
}

}  // namespace engine
