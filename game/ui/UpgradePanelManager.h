#pragma once
// The garage's upgrade box for the bike on show: its name, its speed and acceleration figures
// against the stable's full scale, the three ratings, and the upgrade button with the next price,
// or "MAX" and a disabled button once every upgrade on sale is bought.
//
// Events: `bike_upgraded` (index, level, price, coins) after a purchase and `not_enough_coins`
// (what upgrade, price, coins) when the balance is short.

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/rider/PlayerBike.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class UpgradePanelManager : public engine::Component {
  public:
    static constexpr const char* maxText = "MAX";
    static constexpr const char* notEnoughCoins = "Not Enough Coins!.";

    // ---- authored ----
    engine::Ref<engine::Text> upgradeCostText;
    engine::Ref<engine::Button> upgradeButton;
    engine::Ref<engine::Text> speedPecentageText;
    engine::Ref<engine::Text> accelerationPercentageText;
    engine::Ref<engine::Text> bikeNameText;
    /// Bars filled to the figures' share of their full scale; each may be left out.
    engine::Ref<engine::Image> speedBar;
    engine::Ref<engine::Image> accelerationBar;
    engine::Ref<engine::Image> powerBar;
    engine::Ref<engine::Image> handlingBar;
    engine::Ref<engine::Image> brakingBar;
    /// The rating that fills a rating bar: above the best bike's fully upgraded ratings.
    float ratingForFullBar = 150.0f;

    /// The bike on show; unset until the garage shows one.
    std::optional<PlayerBike> currentBike;

    // ---- shown and working values ----
    float baseSpeed = 0, baseAccel = 0, maxAccel = 0, maxSpeed = 0;
    int nextCost = 0, level = 0, cost = 0, coins = 0;

    void ShowBike(const PlayerBike& bike);
    void RefreshUI();
    void OnUpgradeClicked();

    void OnStart() override;

  private:
    void ShowRatings(const PlayerBike& bike, int upgrades);
};

}  // namespace game
