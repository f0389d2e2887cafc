/*
 * Turns pointer events, focus and the interactable flag into one look and one way to click. Each
 * event handler except the click one updates its flag and then calls ApplyState, which asks State
 * for the look and tints the target graphic. Pointer clicks go through the same Click as calls
 * from code, so both meet the same test and reach the same listeners.
 */
#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Button::OnCreate() {
    if (!targetGraphic) targetGraphic = GetObject().GetComponent<Graphic>();
    ApplyState();
}

void Button::OnDisable() {
    // Without this, a button disabled in mid-press would still count as pressed when enabled
    // again. Focus is left alone.
    hovered = false;
    pressed = false;
    ApplyState();
}

void Button::AddListener(std::function<void()> listener) {
    if (listener) listeners.push_back(std::move(listener));
}

void Button::RemoveAllListeners() {
    listeners.clear();
}

void Button::SetInteractable(bool value) {
    interactable = value;
    if (!value) pressed = false;
    ApplyState();
}

bool Button::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::InteractableAt(GetObject());
}

bool Button::Click() {
    if (!IsInteractable()) return false;
    // A listener may add or remove listeners, or destroy this button: call a copy.
    const auto calls = listeners;
    for (const auto& call : calls) call();
    // No member is read after the loop, since a listener may have destroyed this button.
    return true;
}

void Button::SetFocused(bool value) {
    focused = value;
    ApplyState();
}

SelectionState Button::State() const {
    // The order of the tests is the priority: disabled hides a press, and a press hides hover and
    // focus.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pressed) return SelectionState::Pressed;
    if (hovered || focused) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Button::OnPointerEnter(const PointerEvent&) {
    hovered = true;
    ApplyState();
}

void Button::OnPointerExit(const PointerEvent&) {
    hovered = false;
    ApplyState();
}

void Button::OnPointerDown(const PointerEvent&) {
    // A press that starts while the button is not interactable is not remembered, even if it
    // becomes interactable before the release.
    pressed = IsInteractable();
    ApplyState();
}

void Button::OnPointerUp(const PointerEvent&) {
    pressed = false;
    ApplyState();
}

void Button::OnPointerClick(const PointerEvent&) {
    Click();
}

Graphic* Button::Target() const {
    return targetGraphic.Get();
}

void Button::ApplyState() {
    Graphic* target = Target();
    if (!target) return;
    switch (State()) {
        case SelectionState::Normal:
            target->SetStateTint(normalColor);
            break;
        case SelectionState::Highlighted:
            target->SetStateTint(highlightedColor);
            break;
        case SelectionState::Pressed:
            target->SetStateTint(pressedColor);
            break;
        case SelectionState::Disabled:
            target->SetStateTint(disabledColor);
            break;
    }
}

}  // namespace engine
