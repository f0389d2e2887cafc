/*
 * Drives the second ad network's controller directly and watches what comes out of it. Every test
 * calls Start with its settings before it touches the controller, then steps frames or seconds so
 * that waiting rewards and delayed loads can arrive. Results are read from the controller's fields
 * and status text, from the fixture's list of granted rewards and from the recorded ad events.
 */
#include <gtest/gtest.h>

#include "tests/game/ads/AdsFixture.h"

namespace game {
namespace {

using SecondNetwork = AdsFixture;

GoogleAdMobController& Second() {
    return *GoogleAdMobController::Instance();
}

TEST_F(SecondNetwork, SecondNetworkRewardsReachTheHubOnePerFrame) {
    Start(AdSettings());
    // Both callbacks below grant whatever type is stored here, so two rewards end up as two
    // ReviveCareer entries.
    Data_Quen::RewardAdType = RewardedAdType::ReviveCareer;
    Second().HandleUserEarnerReward();
    Second().HandleUserEarnerRewardInter();
    EXPECT_TRUE(granted.empty());  // never from inside the network's callback
    h->StepFrames(1);
    EXPECT_EQ(granted.size(), 1u);
    // With both flags raised, giveReward is served first and giveRewardInter waits a frame:
    // granted grows 0, 1, 2. The third step shows that a served flag is not granted again.
    EXPECT_FALSE(Second().giveReward);
    EXPECT_TRUE(Second().giveRewardInter);
    h->StepFrames(1);
    EXPECT_EQ(granted, (std::vector<RewardedAdType>(2, RewardedAdType::ReviveCareer)));
    h->StepFrames(1);
    EXPECT_EQ(granted.size(), 2u);
}

TEST_F(SecondNetwork, AnAdThatCannotShowAsksForANewOne) {
    Start(AdSettings());  // the second network never fills here
    // Start may already have requested ads, so the failed show is measured as one more than this
    // count.
    const size_t before = Count("ad_requested", "interstitial/Admob");
    EXPECT_FALSE(Second().ShowInterstitialAd());
    EXPECT_EQ(Second().LastStatus(), "Requesting Interstitial ad.");
    EXPECT_EQ(Count("ad_requested", "interstitial/Admob"), before + 1);
    EXPECT_FALSE(Second().isRewardedAdLoaded());
    EXPECT_FALSE(Second().ShowRewardedInterstitialAd());
    EXPECT_EQ(Second().LastStatus(), "Requesting Rewarded Interstitial ad.");
    h->StepSeconds(0.5);
    EXPECT_EQ(Second().LastStatus(), "Rewarded intersitial ad failed to load with error: No Fill");
    EXPECT_FALSE(*AdsManager::isInterstitialAdPresent);
}

TEST_F(SecondNetwork, AClosedAdIsReplacedByANewLoad) {
    engine::ServiceSettings s = AdSettings();
    s.secondInterstitial.fillRate = 1;
    Start(s);
    // Kept to query the ad after it was shown, and to tell its replacement apart by identity.
    const auto first = Second().interstitialAd;
    ASSERT_TRUE(first && first->CanShowAd());
    EXPECT_TRUE(Second().ShowInterstitialAd());
    EXPECT_TRUE(*AdsManager::isInterstitialAdPresent);
    EXPECT_FALSE(first->CanShowAd());
    CloseAd();
    h->StepSeconds(0.5);
    ASSERT_TRUE(Second().interstitialAd);
    EXPECT_NE(Second().interstitialAd, first);
    EXPECT_TRUE(Second().interstitialAd->CanShowAd());
    EXPECT_EQ(Of("ad_closed"), std::vector<std::string>{"interstitial/Admob"});
}

TEST_F(SecondNetwork, TheFirstBannerCallLoadsAHiddenBannerAndTheSecondShowsIt) {
    engine::ServiceSettings s = AdSettings();
    // Without latency the load can finish within the two frames stepped below.
    s.secondBanner.latencyMs = 0;
    Start(s);
    Second().ShowBanner();
    h->StepFrames(2);
    ASSERT_TRUE(Second().bannerView);
    EXPECT_FALSE(Second().bannerView->Showing());
    EXPECT_EQ(Second().LastStatus(), "Banner ad loaded.");
    Second().ShowBanner();
    EXPECT_TRUE(Second().bannerView->Showing());
    EXPECT_EQ(Second().LastStatus(), "Banner ad recorded an impression.");
    const auto reports = Services().Store().Find("attribution", "event");
    ASSERT_FALSE(reports.empty());
    EXPECT_NE(reports.back().params.find(R"("ad_unit_name":"Admob_Banner")"), std::string::npos);
}

}  // namespace
}  // namespace game
