/*
 * Fixes the free diamonds panel's payout and reported names; its diamonds flag sends the grant,
 * the balance and the top-bar label to the diamonds side.
 */
#include "game/ui/DiamondsRewardManager.h"

namespace game {

const FreeCurrencyPanel::Reward DiamondsRewardManager::reward{
    .type = RewardedAdType::Diamonds,
    .amount = 1,
    .diamonds = true,
    .panel = "free_diamonds",
    .openEvent = "FreeDiamonds_Panel_Opened_MainMenu",
    .getNowEvent = "FreeDiamonds_MainMenu_GetNow_Clicked",
    .toast = "1 Diamond Added!",
    .placement = "Rewarded_Diamonds_Amount_1",
    .eventStr = "Rewarded_Diamonds_Shop",
    .middleEvent = "Rewarded_Diamonds",
};

}  // namespace game
