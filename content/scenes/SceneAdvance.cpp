/*
 * Stores the mode of the next run, if one is set, then starts loading the next scene, once only.
 */
#include "content/scenes/SceneAdvance.h"

#include "engine/core/World.h"
#include "game/core/PrefsManager.h"

namespace content {

bool SceneAdvance::IsNewPlayer() {
    return game::PrefsManager::numOfTimesUserHasPlayed() < newPlayerRuns;
}

void SceneAdvance::OnFrame() {
    if (requested) return;
    requested = true;
    // Run counts 0 to 2 are new, and their mode wins over modeForNextRun.
    if (modeForNewPlayers && IsNewPlayer())
        game::PrefsManager::currentMode(*modeForNewPlayers);
    else if (modeForNextRun)
        game::PrefsManager::currentMode(*modeForNextRun);
    GetWorld().Scenes().LoadSceneAsync(nextBuildIndex);
}

}  // namespace content
