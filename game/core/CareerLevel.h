#pragma once
// One career level: its length, time budget, checkpoints and level-end rewards. The career
// controller holds the ordered list and plays the entry at the current career level.

#include "game/core/CareerLevelType.h"

namespace game {

struct CareerLevel {
    float distance = 0;                ///< m along z; progress is the rider's z over this
    float levelStartingTime = 35;      ///< s, the initial time budget
    int numOfCheckpoints = 0;          ///< checkpoints placed along a checkpoint level
    int checkpointAdditionalTime = 0;  ///< s added when a checkpoint is passed
    int speedingReward = 0;            ///< coins
    int retrogradeReward = 0;          ///< coins
    int overtakeReward = 0;            ///< coins
    int distanceReward = 0;            ///< coins
    CareerLevelType careerLevelType = CareerLevelType::checkpoints;

    /// The level-end total: the four reward lines.
    int TotalReward() const {
        return speedingReward + retrogradeReward + overtakeReward + distanceReward;
    }
};

}  // namespace game
