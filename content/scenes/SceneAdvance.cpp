#include "content/scenes/SceneAdvance.h"

#include "engine/core/World.h"
#include "game/core/PrefsManager.h"

namespace content {

void SceneAdvance::OnFrame() {
    if (requested) return;
    requested = true;
    if (modeForNextRun) game::PrefsManager::currentMode(*modeForNextRun);
    GetWorld().Scenes().LoadSceneAsync(nextBuildIndex);
}

}  // namespace content
