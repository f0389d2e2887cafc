/*
 * Runs the ads manager against local ad networks in stepped time and checks which ads show, what
 * they report and when a reward is granted. A test adjusts AdSettings(), builds the services with
 * Start(), calls the manager and reads the raised events back as "format/network" strings. Where
 * something must be in place before the services start, the test calls Make() and
 * SurvivingServices::Build() itself and acts between the two. The reward granted is the one set in
 * Data_Quen::RewardAdType beforehand. Switching the window focus off and on imitates leaving the
 * app and coming back.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/ApplicationFocus.h"
#include "engine/services/AdBannerView.h"
#include "engine/services/Services.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Toast.h"
#include "game/core/PrefsManager.h"
#include "tests/game/ads/AdsFixture.h"

namespace game {
namespace {

using AdsManagerRuns = AdsFixture;

TEST_F(AdsManagerRuns, PacingHoldsEveryInterstitialUntilTheAdTimerThenLetsEachThrough) {
    Start(AdSettings());
    // Set after Start(), whose failed fetch leaves the pacing alone. The threshold is held against
    // game time: a call at 30 is held back, one at 61 passes.
    AdsManager::adShowTimerThreshold = 60;
    StepToGameTime(30);
    const size_t sent = DesignEvents().size();
    Ads().ShowInterstitial();
    EXPECT_EQ(Shown(), std::vector<std::string>{});
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(DesignEvents().size(), sent);  // skipped without a word
    StepToGameTime(61);
    Ads().ShowInterstitial();
    EXPECT_EQ(Shown(), std::vector<std::string>{"interstitial/Max"});
    EXPECT_EQ(engine::Prefs::GetInt("FirstAd"), 1);
    CloseAd();
    h->StepSeconds(0.5);  // the next one loads
    // No new wait applies: game time is already past 60, so this call needs just a loaded ad,
    // which takes 0.1 s.
    Ads().ShowInterstitial();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"interstitial/Max", "interstitial/Max"}));
    EXPECT_EQ(*AdsManager::eventStr, "Max_Interstitial_Show");
}

TEST_F(AdsManagerRuns, WithAdsRemovedNoForcedFormatIsMadeOrShownButRewardedWorks) {
    engine::ServiceSettings s = AdSettings();
    s.fetchOutcome = engine::FetchOutcome::Success;  // the remote path starts the banner too
    Make(s);
    // Start() is not used, because the pref has to be set between Make() and Build(). The listener
    // that fills granted is therefore added by hand below.
    PrefsManager::removeAds(1);  // before the services start
    content::SurvivingServices::Build(h->GetWorld());
    Data_Quen::onRewardedAdWatched.Add(this, [this](RewardedAdType t) { granted.push_back(t); });
    h->StepSeconds(2);
    Ads().ShowBanner();
    Ads().ShowInterstitial();
    // Losing and regaining focus brings up an app-open ad when ads are allowed; here it must not.
    engine::ApplicationFocus::SetWindowFocused(false);
    engine::ApplicationFocus::SetWindowFocused(true);
    h->StepSeconds(1);
    EXPECT_EQ(Services().LocalMediation().Banner(), nullptr);
    EXPECT_FALSE(*AdsManager::isBannerAdPresent);
    std::vector<std::string> mediation;  // the second network loads for the rewarded fallbacks
    for (const std::string& r : Of("ad_requested"))
        if (r.ends_with("/Max")) mediation.push_back(r);
    EXPECT_EQ(mediation, std::vector<std::string>{"rewarded/Max"});
    EXPECT_EQ(Shown(), std::vector<std::string>{});
    Data_Quen::RewardAdType = RewardedAdType::Coins;
    Ads().ShowRewardedAd();
    EXPECT_EQ(Shown(), std::vector<std::string>{"rewarded/Max"});
    CloseAd();
    EXPECT_EQ(granted, std::vector<RewardedAdType>{RewardedAdType::Coins});
}

TEST_F(AdsManagerRuns, TwoRewardedRequestsAQuarterSecondApartServeOnlyTheFirst) {
    Start(AdSettings());
    Ads().ShowRewardedAd();
    h->StepSeconds(0.1);
    Ads().ShowRewardedAd();  // dropped: no second source is even asked
    EXPECT_EQ(Shown(), std::vector<std::string>{"rewarded/Max"});
    EXPECT_TRUE(Raised("toast").empty());
    // 0.3 s after the first request the hold is over, whereas 0.1 s was too soon.
    h->StepSeconds(0.2);
    EXPECT_TRUE(Ads().isShowAd);
    Ads().ShowRewardedAd();  // served again: the interstitial stands in
    EXPECT_EQ(Shown(), (std::vector<std::string>{"rewarded/Max", "interstitial/Max"}));
}

TEST_F(AdsManagerRuns, AReadyInterstitialStandsInForAMissingRewardedAdAndGrantsOnClose) {
    engine::ServiceSettings s = AdSettings();
    // With a fill rate of 0 no rewarded ad loads, which leaves the interstitial to be used in its
    // place.
    s.mediationRewarded.fillRate = 0;
    Start(s);
    Data_Quen::RewardAdType = RewardedAdType::Diamonds;
    Ads().ShowRewardedAd();
    EXPECT_EQ(Shown(), std::vector<std::string>{"interstitial/Max"});
    // RewardedGiven marks that this interstitial owes a reward. Closing it grants the reward and
    // clears the flag, so a later interstitial does not grant it again.
    EXPECT_TRUE(Ads().RewardedGiven);
    EXPECT_TRUE(granted.empty());  // not while it shows
    CloseAd();
    EXPECT_EQ(granted, std::vector<RewardedAdType>{RewardedAdType::Diamonds});
    EXPECT_FALSE(Ads().RewardedGiven);
    EXPECT_EQ(*AdsManager::eventStr, "Max_Interstitial_Rewarded_Show");
}

// A stand-in that could not be shown must not leave its reward to the next interstitial.
TEST_F(AdsManagerRuns, AStandInThatFailsToShowGrantsNothingLater) {
    engine::ServiceSettings s = AdSettings();
    s.mediationRewarded.fillRate = 0;
    Start(s);
    h->StepSeconds(1);  // the app-open ad loads
    engine::ApplicationFocus::SetWindowFocused(false);
    engine::ApplicationFocus::SetWindowFocused(true);  // back from elsewhere: app-open
    ASSERT_EQ(Shown(), std::vector<std::string>{"app_open/Max"});
    Ads().ShowRewardedAd();  // the interstitial cannot go over the app-open ad
    h->StepFrames(2);
    EXPECT_EQ(Count("ad_failed", "interstitial/Max"), 1u);
    // The flag must be gone after the failed show, or closing the ordinary interstitial below
    // would grant the reward.
    EXPECT_FALSE(Ads().RewardedGiven);
    CloseAd();  // the app-open ad
    h->StepSeconds(1);
    Ads().ShowInterstitial();
    CloseAd();
    EXPECT_TRUE(granted.empty());
}

TEST_F(AdsManagerRuns, LoadFailuresRetryAfterDoublingDelaysAndASuccessResetsTheCount) {
    engine::ServiceSettings s = AdSettings();
    s.mediationInterstitial.loadFailures = 5;
    s.mediationInterstitial.latencyMs = 0;
    Start(s);
    // The delays add up to 2 + 4 + 8 + 16 + 32 = 62 s of game time, so 70 covers all five failures
    // and the load that succeeds.
    StepToGameTime(70);
    std::vector<std::string> retries;
    for (const RaisedEvent& e : Raised("ad_failed"))
        if (e.fields.at("format") == "interstitial" && e.fields.at("network") == "Max")
            retries.push_back(e.fields.at("retry"));
    EXPECT_EQ(retries, (std::vector<std::string>{"2", "4", "8", "16", "32"}));
    // each new request comes its delay of game time after the failure before it
    std::vector<long> gaps;
    // A negative value means that no failure is waiting for its retry. The very first request has
    // no failure before it and so adds no gap.
    double failedAt = -1;
    for (const Timed& t : times) {
        if (t.format != "interstitial/Max/") continue;
        if (t.name == "ad_failed") failedAt = t.gameTime;
        if (t.name == "ad_requested" && failedAt >= 0) {
            // Rounding to whole seconds absorbs the fraction by which a retry runs late, as time
            // moves in frames.
            gaps.push_back(std::lround(t.gameTime - failedAt));
            failedAt = -1;
        }
    }
    EXPECT_EQ(gaps, (std::vector<long>{2, 4, 8, 16, 32}));
    EXPECT_EQ(Count("ad_loaded", "interstitial/Max"), 1u);
    // The successful load resets the attempt count, while retryDelay keeps the last delay used.
    EXPECT_EQ(Ads().interstitialRetryAttempt, 0);
    EXPECT_EQ(Ads().retryDelay, 32.0);
}

// The delay is 2 to the power of the attempt, with the attempt held to 0..16: 5 gives 32, 17 and
// INT_MAX give 65536 just as 16 does, and -3 gives 1 just as 0 does.
TEST(AdsRetryDelay, DoublesFromTwoSecondsAndSaturatesInsteadOfOverflowing) {
    const struct {
        int attempt;
        double seconds;
    } cases[] = {{0, 1}, {1, 2}, {5, 32}, {16, 65536}, {17, 65536}, {INT_MAX, 65536}, {-3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attempt);
        EXPECT_EQ(AdsManager::RetryDelaySeconds(c.attempt), c.seconds);
    }
}

TEST_F(AdsManagerRuns, ComingBackFromAnAdShowsNoAppOpenAdComingBackFromElsewhereDoes) {
    const struct {
        const char* from;
        bool fromAd;
        bool appOpen;
    } cases[] = {{"an interstitial", true, false}, {"the home screen", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        Start(AdSettings());
        h->StepSeconds(1);  // the app-open ad loads
        if (c.fromAd) {
            Ads().ShowInterstitial();
            CloseAd();
        } else {
            engine::ApplicationFocus::SetWindowFocused(false);
            engine::ApplicationFocus::SetWindowFocused(true);
        }
        EXPECT_EQ(Count("ad_shown", "app_open/Max"), c.appOpen ? 1u : 0u);
        // After an interstitial the flag must be cleared by the close. In the other case the
        // app-open ad is still up, so the flag is not checked.
        EXPECT_FALSE(*AdsManager::isInterstitialAdPresent && !c.appOpen);
    }
}

TEST_F(AdsManagerRuns, NoSourceGivesTheToastAndTheDesignEventOfTheReachability) {
    const struct {
        engine::NetworkSource network;
        const char* event;
    } cases[] = {{engine::NetworkSource::Online, "No_Rewarded_Avaliable_Internet"},
                 {engine::NetworkSource::Offline, "No_Rewarded_Avaliable_No_Internet"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        engine::ServiceSettings s = AdSettings();
        s.network = c.network;
        // AdSettings() already leaves the second network empty, so with these two at 0 no source
        // can fill the request.
        s.mediationRewarded.fillRate = 0;
        s.mediationInterstitial.fillRate = 0;
        Start(s);
        Data_Quen::RewardAdType = RewardedAdType::ReviveEndless;
        Ads().ShowRewardedAd();
        EXPECT_EQ(Shown(), std::vector<std::string>{});
        const std::vector<std::string> events = DesignEvents();
        // The reachability event is looked for anywhere in the list, because Max_Rewarded_Failed
        // is raised after it and comes last.
        EXPECT_NE(std::find(events.begin(), events.end(), c.event), events.end());
        EXPECT_EQ(events.back(), "Max_Rewarded_Failed");
        ASSERT_NE(engine::Toast::Instance(), nullptr);
        EXPECT_EQ(engine::Toast::Instance()->Message(),
                  "No Ad Available, Please Check Your Internet!");
        h->StepSeconds(1);
        EXPECT_TRUE(granted.empty());
    }
}

TEST_F(AdsManagerRuns, TheSecondNetworkStandsInWhenTheMediationNetworkHasNothing) {
    const struct {
        const char* name;
        bool rewardedFills;
        const char* shown;
        const char* event;
    } cases[] = {
        {"its rewarded ad", true, "rewarded/Admob", "Admob_Rewarded_Show"},
        {"its rewarded interstitial", false, "rewarded_interstitial/Admob",
         "Admob_RewardedInter_Show"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ServiceSettings s = AdSettings();
        s.mediationRewarded.fillRate = 0;
        s.mediationInterstitial.fillRate = 0;
        // The rewarded interstitial fills in both cases, so the first case also shows that the
        // plain rewarded ad is preferred to it.
        s.secondRewarded.fillRate = c.rewardedFills ? 1 : 0;
        s.secondRewardedInterstitial.fillRate = 1;
        Start(s);
        Data_Quen::RewardAdType = RewardedAdType::Coins;
        Ads().ShowRewardedAd();
        EXPECT_EQ(Shown(), std::vector<std::string>{c.shown});
        EXPECT_EQ(*AdsManager::eventStr, c.event);
        CloseAd();
        h->StepFrames(1);  // the reward is handed on a frame later
        EXPECT_EQ(granted, std::vector<RewardedAdType>{RewardedAdType::Coins});
    }
}

TEST_F(AdsManagerRuns, AnInterstitialFallsBackToTheSecondNetworkAndItsPaidEventReportsDollars) {
    engine::ServiceSettings s = AdSettings();
    s.mediationInterstitial.fillRate = 0;
    s.secondInterstitial.fillRate = 1;
    s.secondInterstitial.revenue = 0.25;  // 250,000 micro-units
    Start(s);
    Ads().ShowInterstitial();
    EXPECT_EQ(Shown(), std::vector<std::string>{"interstitial/Admob"});
    EXPECT_EQ(*AdsManager::eventStr, "Admob_Interstitial_Show");
    EXPECT_TRUE(*AdsManager::isInterstitialAdPresent);
    ASSERT_EQ(Raised("paid_impression").size(), 1u);
    EXPECT_EQ(Raised("paid_impression")[0].fields.at("network"), "Admob");
    const auto reports = Services().Store().Find("attribution", "event");
    ASSERT_FALSE(reports.empty());
    // The report gives the revenue in dollars and as text: 250,000 / 1,000,000 = 0.25.
    EXPECT_EQ(reports.back().params,
              R"({"adjust_event_name":"ad_impression","ad_platform":"Admob",)"
              R"("ad_source":"Google Admob","ad_unit_name":"Admob_Inter",)"
              R"("ad_format":"Interstitial","ad_placement":"NULL","ad_revenue":"0.25",)"
              R"("currency":"USD"})");
    EXPECT_DOUBLE_EQ(GoogleAdMobController::Instance()->revenue, 0.25);
    EXPECT_EQ(PrefsManager::adRevenue(), 0.0f);  // the second network's revenue is not kept
}

TEST_F(AdsManagerRuns, AMediationImpressionIsLoggedReportedAndAddedToTheRevenue) {
    engine::ServiceSettings s = AdSettings();
    s.mediationRewarded.revenue = 0.0125;
    Start(s);
    // The kept revenue is a running sum, so the check at the end is against what it held before
    // this ad.
    const float before = PrefsManager::adRevenue();
    Data_Quen::RewardAdType = RewardedAdType::Coins;
    Ads().ShowRewardedAd();
    // The impression is recorded when the ad shows; nothing here closes it. Analytics gets the
    // value as a number, attribution as text.
    const auto logged = Services().Store().Find("analytics", "ad_impression");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].params,
              R"({"ad_platform":"AppLovin","ad_source":"Local Exchange","ad_unit_name":")" +
                  Services().Settings().mediationRewarded.adUnitId +
                  R"(","ad_format":"REWARDED","value":0.0125,"currency":"USD"})");
    const auto reports = Services().Store().Find("attribution", "event");
    ASSERT_FALSE(reports.empty());
    EXPECT_NE(reports.back().params.find(R"("ad_placement":"Shop_Coins","ad_revenue":"0.0125")"),
              std::string::npos)
        << reports.back().params;
    EXPECT_EQ(Services().Store().Find("ad_revenue", "revenue").size(), 1u);
    EXPECT_FLOAT_EQ(PrefsManager::adRevenue(), before + 0.0125f);
}

TEST_F(AdsManagerRuns, BannerUnitsThatAreNotSetMeanNoBanner) {
    for (const char* unit : {"", "ENTER_BANNER_AD_UNIT_ID_HERE"}) {
        SCOPED_TRACE(unit);
        // A unit that counts as not set stops the banner before any request goes out: ShowBanner()
        // makes no view and isBannerInitialized stays false.
        engine::ServiceSettings s = AdSettings();
        s.mediationBanner.adUnitId = unit;
        Start(s);
        Ads().ShowBanner();
        h->StepSeconds(1);
        EXPECT_EQ(Services().LocalMediation().Banner(), nullptr);
        EXPECT_FALSE(*AdsManager::isBannerInitialized);
        EXPECT_EQ(Count("ad_requested", "banner/Max"), 0u);
    }
}

// A fetch that fails before the SDK has started still gets its banner, once the SDK is up.
TEST_F(AdsManagerRuns, ABannerAskedForBeforeTheSdkStartsWaitsForIt) {
    engine::ServiceSettings s = AdSettings();
    // The SDK takes 1.5 s to start while the fetch fails at once. At 1 s the fetch is over and the
    // banner is still pending; at 2.5 s it is set up.
    s.mediationLatencyMs = 1500;
    Make(s);
    content::SurvivingServices::Build(h->GetWorld());
    h->StepSeconds(1);
    ASSERT_FALSE(Raised("remote_fetch").empty());
    EXPECT_FALSE(*AdsManager::isBannerInitialized);
    h->StepSeconds(1.5);
    EXPECT_TRUE(*AdsManager::isBannerInitialized);
    Ads().ShowBanner();
    h->StepSeconds(1);
    engine::AdBannerView* banner = Services().LocalMediation().Banner();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->Showing());
}

TEST_F(AdsManagerRuns, ATabletBannerIsSizedInInchesAtTheScreenDensity) {
    // 592 / 320 and 296 / 160 are both 1.85 inches, and 92.5 / 320 equals 46.25 / 160. A density
    // of 0 is taken as 160, which gives the second row half the pixels of the first.
    const struct {
        float dpi;
        float width, height;
    } cases[] = {{320, 592, 92.5f}, {0, 296, 46.25f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        engine::ServiceSettings s = AdSettings();
        s.tablet = true;
        s.screenDpi = c.dpi;
        Start(s);
        EXPECT_FLOAT_EQ(Ads().bannerWidthInPixels, c.width);
        EXPECT_FLOAT_EQ(Ads().bannerHeightInPixels, c.height);
        EXPECT_EQ(Ads().screenDPI, c.dpi > 0 ? c.dpi : 160.0f);
        Ads().ShowBanner();
        h->StepSeconds(1);
        ASSERT_NE(Services().LocalMediation().Banner(), nullptr);
        EXPECT_EQ(Services().LocalMediation().Banner()->SizePixels(),
                  glm::vec2(c.width, Ads().bannerHeight));
    }
}

TEST_F(AdsManagerRuns, AnAppOpenAdHidesTheBannerWhileItShowsAndBringsItBack) {
    Start(AdSettings());
    Ads().ShowBanner();
    h->StepSeconds(1);
    engine::AdBannerView* banner = Services().LocalMediation().Banner();
    ASSERT_TRUE(banner && banner->Showing());
    Ads().ShowAdIfReady();
    EXPECT_EQ(Count("ad_shown", "app_open/Max"), 1u);
    EXPECT_FALSE(banner->Showing());
    // Hidden is not gone: isBannerAdPresent stays set, and the same view is showing again after
    // the close.
    EXPECT_TRUE(*AdsManager::isBannerAdPresent);
    CloseAd();
    EXPECT_TRUE(banner->Showing());
    EXPECT_FALSE(*AdsManager::isInterstitialAdPresent);
}

TEST_F(AdsManagerRuns, TheSdkStartRaisesItsSignalOnceTheFormatsAreSetUp) {
    engine::ServiceSettings s = AdSettings();
    Make(s);
    int raised = 0;
    // Added before Build() so that the start is not missed. The list read inside the callback
    // shows that the interstitial and rewarded loads were asked for before the signal, and the
    // app-open one was not.
    AdsManager::OnMaxSdkInitilize.Add(this, [&] {
        ++raised;
        EXPECT_EQ(Of("ad_requested"),
                  (std::vector<std::string>{"interstitial/Max", "rewarded/Max"}));
    });
    content::SurvivingServices::Build(h->GetWorld());
    h->StepSeconds(1);
    // The lambda holds a reference to the local raised, so it must leave the static signal before
    // the test returns.
    AdsManager::OnMaxSdkInitilize.Remove(this);
    // Without this count the test would still pass if the signal never came, as the check inside
    // the callback would not run.
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(Count("ad_requested", "app_open/Max"), 1u);  // half a second later
}

}  // namespace
}  // namespace game
