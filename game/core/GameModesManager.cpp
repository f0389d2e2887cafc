/*
 * Maps the stored mode number to one of three controller objects and activates it, or logs a
 * warning when that reference is unset.
 */
#include "game/core/GameModesManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/core/ModeEnum.h"
#include "game/core/PrefsManager.h"

namespace game {

void GameModesManager::InitMode() {
    const int mode = PrefsManager::currentMode();
    // The number is not checked first: one that matches neither comparison below, such as 7, ends
    // up at the endless controller.
    const auto played = static_cast<ModeEnum>(mode);
    engine::Ref<engine::SceneObject>& chosen = played == ModeEnum::policePursuit
                                                   ? policePursuitModeController
                                               : played == ModeEnum::career ? careerModeController
                                                                            : endlessModeController;
    if (!chosen) {
        engine::Log::Warning("core",
                             "GameModesManager on \"{}\" has no controller for mode {}; the run "
                             "goes on without mode rules.",
                             GetObject().Name(), mode);
        return;
    }
    chosen->SetActive(true);
}

}  // namespace game
