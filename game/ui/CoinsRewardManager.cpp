/*
 * Fixes what the free coins panel pays and the names it reports; FreeCurrencyPanel keeps only a
 * reference to this record, so it must stay static.
 */
#include "game/ui/CoinsRewardManager.h"

namespace game {

const FreeCurrencyPanel::Reward CoinsRewardManager::reward{
    .type = RewardedAdType::Coins,
    .amount = 5000,
    .diamonds = false,
    .panel = "free_coins",
    .openEvent = "FreeCoins_Panel_Opened_MainMenu",
    .getNowEvent = "FreeCoins_MainMenu_GetNow_Clicked",
    .toast = "5000 Coins Added!",
    .placement = "Rewarded_Coins_Amount_5000",
    .eventStr = "Rewarded_Coins_Shop",
    .middleEvent = "Rewarded_Coins",
};

}  // namespace game
