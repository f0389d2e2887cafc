/*
 * Turns a camera rig smoothly after a target whose rotation is changed by a drag or, without one,
 * by a steady automatic turn. Both move only the target and the rig follows by slerp, so the view
 * eases. OnStart records the two rotations and OnDisable puts them back.
 */
#include "game/ui/CamRotate.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace game {

using engine::Input;
using engine::PointerButton;

void CamRotate::OnStart() {
    if (camObj) initialRotation = camObj->GetTransform().Rotation();
    if (target) initialtargetRotation = target->GetTransform().Rotation();
    recorded = true;
}

void CamRotate::OnAfterFrame() {
    if (DoNotRotate || !camObj || !target) return;
    engine::Transform& rig = camObj->GetTransform();
    // Capped at 1 so a long frame lands on the target instead of going past it; a rate of 5 over
    // 0.02 s closes a tenth of the gap.
    const float share = std::min(followRate * engine::Time::DeltaTime(), 1.0f);
    rig.SetRotation(glm::slerp(rig.Rotation(), target->GetTransform().Rotation(), share));
    // A followed drag returns early, which holds back the automatic turn even while the held
    // pointer rests.
    if (TakeInput && FollowDrag()) return;
    if (AutoRotate)
        target->GetTransform().Rotate({0, autoRotateSpeed * engine::Time::DeltaTime(), 0});
}

bool CamRotate::FollowDrag() {
    const glm::vec2 pointer = Input::PointerPosition();
    if (Input::GetPointerButtonDown(PointerButton::Left)) {
        pressedOnView = !IsPointerOverUI();
        if (!pressedOnView) return false;
        prevPos = {pointer, 0};
        return true;
    }
    // a press that began on a button must not swing the view when it slides off it
    if (!Input::GetPointerButton(PointerButton::Left)) pressedOnView = false;
    if (!pressedOnView || IsPointerOverUI()) return false;
    target->GetTransform().Rotate({0, (pointer.x - prevPos.x) / pixelsPerDegree, 0});
    prevPos = {pointer, 0};
    return true;
}

bool CamRotate::IsPointerOverUI() {
    engine::UiRaycaster::RaycastAll(GetWorld(), Input::PointerPosition(), results);
    return !results.empty();
}

void CamRotate::OnDisable() {
    pressedOnView = false;
    // Before OnStart has run there are no recorded rotations to restore.
    if (!recorded) return;
    if (camObj) camObj->GetTransform().SetRotation(initialRotation);
    if (target) target->GetTransform().SetRotation(initialtargetRotation);
}

}  // namespace game
