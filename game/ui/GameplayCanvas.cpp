/*
 * Plays the tap sound for a restart press, and does nothing without a SoundManager.
 */
#include "game/ui/GameplayCanvas.h"

#include "game/audio/SoundManager.h"

namespace game {

void GameplayCanvas::OnRestartClicked() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonTapSound();
}

}  // namespace game
