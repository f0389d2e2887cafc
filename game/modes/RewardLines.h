#pragma once

namespace game {

/// The coins of the four reward lines of a results panel.
struct RewardLines {
    int distanceReward = 0;
    int speedingReward = 0;
    int retrogradeReward = 0;  ///< oncoming riding
    int overtakeReward = 0;    ///< near misses
    int Total() const {
        return distanceReward + speedingReward + retrogradeReward + overtakeReward;
    }
};

}  // namespace game
