#include "game/core/GameModesManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/core/PrefsManager.h"

namespace game {

void GameModesManager::InitMode() {
    const int mode = PrefsManager::currentMode();
    engine::Ref<engine::SceneObject>& chosen = mode == 0   ? policePursuitModeController
                                               : mode == 1 ? careerModeController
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
