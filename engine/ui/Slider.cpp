/*
 * Keeps a number inside a range and shows it by moving anchors. Presses and drags become a
 * fraction of the slider's width, which passes through SetNormalizedValue and SetValue to the
 * clamp. UpdateVisuals runs before the listeners are called, so a listener finds the fill and
 * handle already in place.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Slider::OnCreate() {
    value = Clamp(value);
    UpdateVisuals();
}

float Slider::Clamp(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // std::clamp would let NaN through, so it becomes the low end.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    const float old = value;
    SetValueWithoutNotify(v);
    if (value == old) return;
    // Calling a copy lets a listener add or clear listeners without upsetting this loop.
    const auto calls = listeners;
    for (const auto& call : calls) call(value);
}

void Slider::SetValueWithoutNotify(float v) {
    value = Clamp(v);
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero. A reversed one works: from 10 to 0, the value 2.5 gives
    // -7.5 / -10 = 0.75.
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::AddListener(std::function<void(float)> listener) {
    if (listener) listeners.push_back(std::move(listener));
}

void Slider::RemoveAllListeners() {
    listeners.clear();
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin.x = 0.0f;
        fill->anchorMax.x = t;
    }
    if (RectTransform* handle = handleRect.Get()) handle->anchorMin.x = handle->anchorMax.x = t;
}

void Slider::SetFromPointer(glm::vec2 position) {
    if (!interactable || !CanvasGroup::InteractableAt(GetObject())) return;
    RectTransform* rect = GetObject().GetComponent<RectTransform>();
    if (!rect) return;
    const UiRect r = rect->WorldRect();
    if (r.Width() <= 0) return;
    // A rectangle from 100 to 500 pressed at 200 gives 0.25.
    SetNormalizedValue((position.x - r.min.x) / r.Width());
}

void Slider::OnPointerDown(const PointerEvent& e) {
    SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
    SetFromPointer(e.position);
}

}  // namespace engine
