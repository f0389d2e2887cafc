#include "game/ui/PauseTriggers.h"

#include "engine/core/ApplicationFocus.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "game/ui/SettingsManager.h"

namespace game {

bool PauseTriggers::StartPressed() {
    for (int slot = 0; slot < engine::InputSystem::kMaxControllers; ++slot)
        if (engine::Input::GetControllerButtonDown(slot, engine::ControllerButton::Start))
            return true;
    return false;
}

// A panel on its way out is left to finish: the key that closed it must not open it again.
void PauseTriggers::Toggle(SettingsManager& settings, PauseCause cause) {
    if (settings.IsClosing()) return;
    if (settings.IsOpen())
        settings.OnSettingsCloseClicked();
    else
        settings.Pause(cause);
}

void PauseTriggers::OnFrame() {
    using engine::Input;
    using engine::Key;
    SettingsManager* settings = SettingsManager::Instance();
    if (!settings) return;
    // Over an ad, Escape and the controller's buttons are the ad's (skip, close), not the run's.
    const bool keysAreOurs = !engine::ApplicationFocus::CoveredByAd();
    if (keysAreOurs && (Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::P)))
        Toggle(*settings, PauseCause::key);
    else if (keysAreOurs && StartPressed())
        Toggle(*settings, PauseCause::controller);
    if (Input::FocusLost()) settings->Pause(PauseCause::focus);
    if (Input::ControllerDisconnected()) settings->Pause(PauseCause::controllerLost);
}

}  // namespace game
