/*
 * Holds a running game at time scale 0 from the frame a controller drops out until a later frame
 * sees a device used, or the component is disabled.
 */
#include "game/rider/ControllerLossPause.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/flow/Krel_GamePlayHandler.h"

namespace game {

bool ControllerLossPause::AnyDeviceUsed() {
    using engine::InputDevice;
    for (InputDevice d :
         {InputDevice::Keyboard, InputDevice::Pointer, InputDevice::Touch, InputDevice::Controller})
        if (engine::Input::DeviceUsed(d)) return true;
    return false;
}

void ControllerLossPause::Pause() {
    paused = true;
    // Read before the scale is zeroed, so a run at 0.5 goes back to 0.5.
    resumeScale = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0);
    if (note) note->SetActive(true);
    engine::Log::Info("input",
                      "A controller was pulled out: the run stands still until any key, "
                      "button or touch.");
}

void ControllerLossPause::Resume() {
    // OnDisable also comes here without a pause, and must not then overwrite the current scale
    // with an old one.
    if (!paused) return;
    paused = false;
    engine::Time::SetTimeScale(resumeScale);
    if (note) note->SetActive(false);
}

void ControllerLossPause::OnFrame() {
    if (paused) {
        if (AnyDeviceUsed()) Resume();
        return;
    }
    // a run that is over, or time already stopped by someone else, has nothing to hold
    if (!engine::Input::ControllerDisconnected() ||
        *Krel_GamePlayHandler::gameState != GameState::Running || engine::Time::TimeScale() <= 0)
        return;
    // Time is running at this point, so Pause cannot save 0 as the scale to return to.
    Pause();
}

void ControllerLossPause::OnDisable() {
    Resume();
}

}  // namespace game
