/*
 * Turns pointer events into paired onDown and onUp calls, with `held` guarding against repeats and
 * the graphic's alpha following it.
 */
#include "content/scenes/HoldButton.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace content {

bool HoldButton::Press() {
    if (held || !IsActiveAndEnabled()) return false;
    held = true;
    ShowHeld();
    // `held` is already set here, so a Press from inside the callback returns false.
    if (onDown) onDown();
    return true;
}

bool HoldButton::Release() {
    // Unlike Press, this does not ask whether the control is enabled, so OnDisable can still
    // deliver onUp.
    if (!held) return false;
    held = false;
    ShowHeld();
    if (onUp) onUp();
    return true;
}

void HoldButton::OnEnable() {
    ShowHeld();
}

void HoldButton::OnDisable() {
    Release();
}

void HoldButton::OnPointerDown(const engine::PointerEvent&) {
    Press();
}

void HoldButton::OnPointerUp(const engine::PointerEvent&) {
    Release();
}

void HoldButton::ShowHeld() {
    if (auto* graphic = GetObject().GetComponent<engine::Graphic>())
        graphic->SetAlpha(held ? heldAlpha : idleAlpha);
}

}  // namespace content
