/*
 * Chooses each frame, from the input devices just used, whether the riding controls are wanted,
 * and moves their group's alpha toward that choice in real time.
 */
#include "content/scenes/RidingControlsFade.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "game/rider/MobileInputHandler.h"

namespace content {

using engine::Input;
using engine::InputDevice;
using game::BikeControls;

void RidingControlsFade::OnStart() {
    // a run that starts at the keyboard starts without the controls in the way
    shown = !input || input->controlType != BikeControls::Keyboard;
    if (group) group->SetAlpha(shown ? 1.0f : hiddenAlpha);
}

bool RidingControlsFade::WantShown() const {
    if (input && game::MobileInputHandler::IsPinned())
        return input->controlType != BikeControls::Keyboard;
    // Pointer and touch are tested before the keys, so a frame with both shows the controls.
    if (Input::DeviceUsed(InputDevice::Pointer) || Input::DeviceUsed(InputDevice::Touch))
        return true;
    if (Input::DeviceUsed(InputDevice::Keyboard) || Input::DeviceUsed(InputDevice::Controller))
        return false;
    return shown;
}

void RidingControlsFade::OnFrame() {
    shown = WantShown();
    if (!group) return;
    const float target = shown ? 1.0f : hiddenAlpha;
    const float alpha = group->Alpha();
    if (alpha == target) return;
    const float span = 1.0f - hiddenAlpha;
    // With the default values a 0.05 s frame moves alpha by 0.2, so a full fade takes five frames;
    // min and max stop it exactly on the target.
    const float step = fadeTime > 0 ? span * engine::Time::UnscaledDeltaTime() / fadeTime : 1.0f;
    group->SetAlpha(alpha < target ? std::min(target, alpha + step)
                                   : std::max(target, alpha - step));
}

}  // namespace content
