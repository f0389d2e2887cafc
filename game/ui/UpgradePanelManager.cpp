/*
 * Shows one bike's speed, acceleration, ratings and next upgrade price, and sells that upgrade for
 * coins. ShowBike sets the bike and RefreshUI redraws from it; until then, refreshing and buying
 * do nothing. OnUpgradeClicked reads level and coins from storage, stores the new values and
 * refreshes, so the panel follows what is stored.
 */
#include "game/ui/UpgradePanelManager.h"

#include <fmt/format.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"
#include "game/core/GameEvents.h"
#include "game/core/PrefsManager.h"
#include "game/ui/MainMenuManager.h"

namespace game {
namespace {

void Write(const engine::Ref<engine::Text>& label, std::string_view text) {
    if (label) label->SetText(text);
}

// A full scale of 0 or less gives an empty bar instead of a division by zero. A value of 120 on a
// scale of 200 fills 0.6.
void Fill(const engine::Ref<engine::Image>& bar, float value, float fullScale) {
    if (bar) bar->SetFillAmount(fullScale > 0 ? value / fullScale : 0.0f);
}

}  // namespace

void UpgradePanelManager::OnStart() {
    if (upgradeButton) upgradeButton->AddListener([this] { OnUpgradeClicked(); });
}

void UpgradePanelManager::ShowBike(const PlayerBike& bike) {
    currentBike = bike;
    RefreshUI();
}

void UpgradePanelManager::RefreshUI() {
    if (!currentBike) return;
    const PlayerBike& bike = *currentBike;
    baseSpeed = static_cast<float>(bike.GetCurrentSpeed());
    maxSpeed = static_cast<float>(bike.maxSpeedForUI);
    Write(speedPecentageText, fmt::format("{}/{}", baseSpeed, maxSpeed));
    Fill(speedBar, baseSpeed, maxSpeed);
    baseAccel = static_cast<float>(bike.GetCurrentAcceleration());
    maxAccel = static_cast<float>(bike.maxAccelerationForUI);
    Write(accelerationPercentageText, fmt::format("{}/{}", baseAccel, maxAccel));
    Fill(accelerationBar, baseAccel, maxAccel);
    Write(bikeNameText, bike.bikeName);

    // a stored level outside the table shows as its nearest end instead of indexing past it
    const int upgrades = bike.StoredUpgradeLevel();
    // The level is also the index of the next price. With five costs, level 4 shows the last one;
    // level 5 has no entry, so the label reads maxText and the button is disabled.
    const bool more = static_cast<size_t>(upgrades) < bike.upgradeCosts.size();
    if (more) nextCost = bike.upgradeCosts[static_cast<size_t>(upgrades)];
    Write(upgradeCostText, more ? std::to_string(nextCost) : maxText);
    if (upgradeButton) upgradeButton->SetInteractable(more);
    ShowRatings(bike, upgrades);
}

void UpgradePanelManager::ShowRatings(const PlayerBike& bike, int upgrades) {
    // One gain is added to all three ratings: an increment of 2 at level 3 adds 6 to each base.
    const float gained = bike.perUpgradeIncrement * static_cast<float>(upgrades);
    Fill(powerBar, bike.powerBase + gained, ratingForFullBar);
    Fill(handlingBar, bike.handlingBase + gained, ratingForFullBar);
    Fill(brakingBar, bike.brakingBase + gained, ratingForFullBar);
}

void UpgradePanelManager::OnUpgradeClicked() {
    MainMenuManager::TapSound();
    if (!currentBike) return;
    const PlayerBike& bike = *currentBike;
    level = bike.StoredUpgradeLevel();
    // Checked here as well as through the button's state, because the cost below is read by this
    // index.
    if (static_cast<size_t>(level) >= bike.upgradeCosts.size()) return;
    cost = bike.upgradeCosts[static_cast<size_t>(level)];
    coins = PrefsManager::numOfCoins();
    // Having exactly the price is enough. A refusal returns before anything is stored.
    if (coins < cost) {
        engine::Toast::Show(notEnoughCoins);
        GameEvents::Raise("toast", {{"text", notEnoughCoins}});
        GameEvents::Raise("not_enough_coins",
                          {{"what", "upgrade"}, {"price", cost}, {"coins", coins}});
        return;
    }
    // the coins reach storage before the upgrade they paid for
    PrefsManager::numOfCoins(coins - cost);
    // With 500 coins, a cost of 300 and level 2, storage ends at 200 coins and level 3.
    PrefsManager::SetBikesCurrentUpgradeLevel(bike.bikeIndex, level + 1);
    GameEvents::Raise("bike_upgraded", {{"index", bike.bikeIndex},
                                        {"level", level + 1},
                                        {"price", cost},
                                        {"coins", coins - cost}});
    // Both displays are redrawn after the two writes; earlier they would show the old price and
    // coins.
    RefreshUI();
    if (MainMenuManager* menu = MainMenuManager::Instance()) menu->UpdateTopBarTexts();
}

}  // namespace game
