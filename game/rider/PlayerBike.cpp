/*
 * Turns a stored upgrade level into a bike's figures. Both getters pass the raw level to FigureAt,
 * which bounds it by the length of that figure's own table, while StoredUpgradeLevel bounds it by
 * the number of upgrade costs.
 */
#include "game/rider/PlayerBike.h"

#include "engine/core/Log.h"
#include "game/core/PrefsManager.h"

namespace game {

namespace {

// An upgrade level past the authored table shows the last entry rather than reading past it.
int FigureAt(int baseFigure, const std::vector<int>& upgrades, int level, const std::string& name) {
    // An empty table leaves the base figure at any level.
    if (level <= 0 || upgrades.empty()) return baseFigure;
    if (static_cast<size_t>(level) > upgrades.size()) {
        engine::Log::Warning("rider",
                             "Bike \"{}\" has upgrade level {} but only {} upgrade figures; "
                             "showing the last one.",
                             name, level, upgrades.size());
        return upgrades.back();
    }
    // Levels count from 1 and entries from 0, so level 1 reads entry 0.
    return upgrades[static_cast<size_t>(level - 1)];
}

}  // namespace

int PlayerBike::StoredUpgradeLevel() const {
    const int stored = PrefsManager::GetBikesCurrentUpgradeLevel(bikeIndex);
    // With 3 costs the levels run from 0 to 3: a stored 5 gives 3, a stored -1 gives 0.
    const int most = static_cast<int>(upgradeCosts.size());
    if (stored >= 0 && stored <= most) return stored;
    engine::Log::Warning("rider",
                         "Bike \"{}\" has the stored upgrade level {} outside 0 to {}; it rides at "
                         "level {} and the stored value is left as it is.",
                         bikeName, stored, most, stored < 0 ? 0 : most);
    return stored < 0 ? 0 : most;
}

int PlayerBike::GetCurrentSpeed() const {
    return FigureAt(baseSpeed, upgradeSpeeds, PrefsManager::GetBikesCurrentUpgradeLevel(bikeIndex),
                    bikeName);
}

int PlayerBike::GetCurrentAcceleration() const {
    return FigureAt(baseAcceleration, upgradeAccelerations,
                    PrefsManager::GetBikesCurrentUpgradeLevel(bikeIndex), bikeName);
}

}  // namespace game
