/*
 * Scrolls sideways by shifting the content's anchoredPosition.x. Measure compares the world
 * rectangles of content and viewport, and both the normalized position and the drag are built on
 * its result. A drag goes through SetHorizontalNormalizedPosition, so its clamp stops the content
 * at both ends.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* ScrollView::Viewport() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetObject().GetComponent<RectTransform>();
}

bool ScrollView::Measure(float& offset, float& range) const {
    RectTransform* c = content.Get();
    RectTransform* v = Viewport();
    if (!c || !v) return false;
    const UiRect cr = c->WorldRect(), vr = v->WorldRect();
    offset = vr.min.x - cr.min.x;
    // With content 1000 wide, a viewport 400 wide and the content's left edge 150 to the left of
    // the viewport's, offset is 150 and range 600, a position of 0.25.
    range = cr.Width() - vr.Width();
    return true;
}

float ScrollView::HorizontalNormalizedPosition() const {
    float offset = 0, range = 0;
    if (!Measure(offset, range) || range <= 0) return 0.0f;
    return offset / range;
}

void ScrollView::SetHorizontalNormalizedPosition(float t) {
    float offset = 0, range = 0;
    if (!Measure(offset, range)) return;
    // Content that fits the viewport is put back with its left edge on the viewport's.
    const float target = range > 0 ? std::clamp(t, 0.0f, 1.0f) * range : 0.0f;
    // Canvas units of the content's parent frame per world unit.
    RectTransform* c = content.Get();
    float parentScale = 1.0f;
    if (RectTransform* p = c->ParentRect()) parentScale = p->WorldMapping().scale.x;
    // A larger offset means content further left, hence the subtraction.
    c->anchoredPosition.x -= (target - offset) / parentScale;
}

void ScrollView::OnBeginDrag(const PointerEvent& e) {
    OnDrag(e);
}

void ScrollView::OnDrag(const PointerEvent& e) {
    if (!interactable || !CanvasGroup::InteractableAt(GetObject())) return;
    float offset = 0, range = 0;
    // Leaving on a range of zero or less also protects the division below.
    if (!Measure(offset, range) || range <= 0) return;
    // Dragging right moves the content right, towards position 0.
    SetHorizontalNormalizedPosition((offset - e.delta.x) / range);
}

}  // namespace engine
