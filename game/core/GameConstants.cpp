/*
 * Clears the four navigation flags together, so no scene acts on stale intent.
 */
#include "game/core/GameConstants.h"

namespace game {

void GameConstants::ResetAll() {
    isComingFromSplash = false;
    isComingToBikeSelectionFromModeSelection = false;
    isComingToModeSelectionFromBikeSelection = false;
    isOpenModeSelection = false;
}

}  // namespace game
