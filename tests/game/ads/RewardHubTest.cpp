/*
 * Checks which Adjust placement name belongs to a reward type, and that the caller components turn
 * their own activation or a direct call into requests to the ads manager. The fixture's list of
 * shown ads, its event counts and its granted rewards tell which ad ran and what it paid out.
 */
#include <gtest/gtest.h>

#include "game/ads/BannerCaller.h"
#include "game/ads/InterstitialCaller.h"
#include "game/ads/RewardedCaller.h"
#include "tests/game/ads/AdsFixture.h"

namespace game {
namespace {

using AdCallers = AdsFixture;

TEST(RewardHub, TheAdjustPlacementIsShopCoinsOnlyForCoins) {
    const struct {
        RewardedAdType type;
        const char* placement;
    } cases[] = {{RewardedAdType::Coins, "Shop_Coins"},
                 {RewardedAdType::Diamonds, "NULL"},
                 {RewardedAdType::ReviveCareer, "NULL"},
                 {RewardedAdType::ReviveEndless, "NULL"}};
    engine::Harness h;
    for (const auto& c : cases) {
        Data_Quen::RewardAdType = c.type;
        EXPECT_EQ(Data_Quen::GetRewardedAdTypeAdjustEvent(), c.placement);
    }
}

TEST_F(AdCallers, TheCallersAskTheAdsManager) {
    Start(AdSettings());
    Ads().ShowBanner();  // stands for BannerCaller below, once the banner has loaded
    h->StepSeconds(1);
    engine::SceneObject& object = h->GetWorld().CreateObject("Callers");
    // Kept inactive while it is put together, so the interstitial is asked for at SetActive(true)
    // and not halfway through the setup.
    object.SetActive(false);
    object.AddComponent<InterstitialCaller>();
    auto& rewarded = object.AddComponent<RewardedCaller>();
    rewarded.rewardedAdType = RewardedAdType::ReviveEndless;
    object.SetActive(true);  // the interstitial's pacing is 0 here
    EXPECT_EQ(Shown(), (std::vector<std::string>{"banner/Max", "interstitial/Max"}));
    CloseAd();
    rewarded.ShowRewardedAd();
    EXPECT_EQ(*Data_Quen::RewardAdType, RewardedAdType::ReviveEndless);
    EXPECT_EQ(Shown().back(), "rewarded/Max");
    CloseAd();
    EXPECT_EQ(granted, std::vector<RewardedAdType>{RewardedAdType::ReviveEndless});
    engine::SceneObject& banner = h->GetWorld().CreateObject("Banner");
    banner.AddComponent<BannerCaller>();
    // One showing from the direct call at the top, one from adding BannerCaller to an active
    // object.
    EXPECT_EQ(Count("ad_shown", "banner/Max"), 2u);
}

}  // namespace
}  // namespace game
