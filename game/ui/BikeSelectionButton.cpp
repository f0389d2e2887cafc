/*
 * Reacts to its own click by activating the bike model and playing the tap sound; the two Show
 * methods change only the look and are driven from outside.
 */
#include "game/ui/BikeSelectionButton.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/MainMenuManager.h"

namespace game {

void BikeSelectionButton::OnStart() {
    if (button) button->AddListener([this] { OnButtonClicked(); });
}

void BikeSelectionButton::OnButtonClicked() {
    if (bike) bike->SetActive(true);
    MainMenuManager::TapSound();
}

void BikeSelectionButton::ShowState(bool selected, bool unlocked) {
    if (!bttnImage) return;
    // Locked wins over selected, so a locked bike on show keeps the locked picture.
    if (!unlocked)
        bttnImage->SetSprite(lockedBttnSprite);
    else
        bttnImage->SetSprite(selected ? selectedBttnSprite : unselectedBttnSprite);
}

void BikeSelectionButton::ShowOutline(bool shown) {
    if (selectedBttnOutline) selectedBttnOutline->SetActive(shown);
}

}  // namespace game
