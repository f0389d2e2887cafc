#pragma once

#include <string_view>

namespace game {

/// What a rewarded ad is watched for. The member names double as analytics texts.
enum class RewardedAdType { Coins = 0, Diamonds = 1, ReviveCareer = 2, ReviveEndless = 3 };

/// The member's name: "Coins", "Diamonds", "ReviveCareer" or "ReviveEndless".
constexpr std::string_view Name(RewardedAdType type) {
    switch (type) {
        case RewardedAdType::Coins:
            return "Coins";
        case RewardedAdType::Diamonds:
            return "Diamonds";
        case RewardedAdType::ReviveCareer:
            return "ReviveCareer";
        case RewardedAdType::ReviveEndless:
            return "ReviveEndless";
    }
    return "Coins";
}

}  // namespace game
