#pragma once
// The tuning record of one bike, as the garage shows it and the ride derives it. The three
// ratings (power, handling, braking) each gain perUpgradeIncrement per upgrade level bought.

#include <string>
#include <vector>

namespace game {

struct PlayerBike {
    int baseCost = 0;                       ///< price in coins
    int baseSpeed = 0;                      ///< garage speed figure at upgrade level 0
    int baseAcceleration = 0;               ///< garage acceleration figure at upgrade level 0
    std::vector<int> upgradeCosts;          ///< cost of upgrade k+1 at index k
    std::vector<int> upgradeSpeeds;         ///< speed figure after upgrade k+1
    std::vector<int> upgradeAccelerations;  ///< acceleration figure after upgrade k+1
    float powerBase = 0;                    ///< sets the top speed
    float handlingBase = 0;                 ///< sets the steering response
    float brakingBase = 0;                  ///< sets the brake deceleration
    float perUpgradeIncrement = 5;
    int maxSpeedForUI = 0;         ///< full scale of the garage's speed bar
    int maxAccelerationForUI = 0;  ///< full scale of the garage's acceleration bar
    int bikeIndex = 0;
    std::string bikeName;
    std::string menuSelectionSprite;  ///< name of the garage button picture

    /// The stored upgrade level held to the upgrades on sale for this bike, 0 to
    /// upgradeCosts.size(); the stored value itself is left as it is.
    int StoredUpgradeLevel() const;
    /// The garage's speed figure at the stored upgrade level.
    int GetCurrentSpeed() const;
    /// The garage's acceleration figure at the stored upgrade level.
    int GetCurrentAcceleration() const;
};

}  // namespace game
