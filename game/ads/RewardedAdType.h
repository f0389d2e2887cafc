#pragma once

namespace game {

/// What a rewarded ad is watched for. The member names double as analytics texts.
enum class RewardedAdType { Coins = 0, Diamonds = 1, ReviveCareer = 2, ReviveEndless = 3 };

}  // namespace game
