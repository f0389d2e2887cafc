/*
 * Drives the local mediation network through the same service interface a game uses, with settings
 * that decide how each load is answered. Make() builds a harness from those settings, attaches
 * handlers that append every rewarded load's result to `answers`, and only then initializes the
 * service. Tests load an ad, step time until its latency has passed, show it and compare the
 * events. A second Make() starts everything over, which is how the tests show that equal settings
 * give equal answers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/AdBannerView.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/Services.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

constexpr MediationAdFormat kRewarded = MediationAdFormat::Rewarded;

// The mediation network as its settings make it, with the answers each ad unit gave.
class LocalMediation : public ::testing::Test {
  protected:
    // The shipped settings with the network fixed as online, so results do not depend on the
    // machine, and with short latencies: none for the service, 100 ms for a rewarded load.
    static ServiceSettings Base() {
        std::string error;
        ServiceSettings s = ServiceSettings::Load({}, error).value();
        s.network = NetworkSource::Online;
        s.mediationLatencyMs = 0;
        s.mediationRewarded.latencyMs = 100;
        return s;
    }
    void Make(const ServiceSettings& s) {
        h.reset();  // the old harness gives up the process-wide state before the new one takes it
        h = std::make_unique<Harness>(Harness::Settings{.services = s});
        MediationAdEvents& e = Sdk().Events(kRewarded);
        e.OnAdLoadedEvent.Add(this, [this](const std::string&, const MediationAdInfo&) {
            answers.push_back("loaded");
        });
        e.OnAdLoadFailedEvent.Add(this, [this](const std::string&, const MediationErrorInfo& err) {
            answers.push_back(err.message);
        });
        Sdk().Initialize();
        h->StepFrames(2);
    }
    // `h` is still null when a test never called Make(). The handlers go while the harness lives,
    // since members are destroyed after this body.
    ~LocalMediation() override {
        if (h) Sdk().Events(kRewarded).OnAdLoadedEvent.Remove(this);
        if (h) Sdk().Events(kRewarded).OnAdLoadFailedEvent.Remove(this);
    }
    MediationService& Sdk() { return h->GetServices().Mediation(); }
    const std::string& Unit() { return h->GetServices().Settings().mediationRewarded.adUnitId; }
    /// Loads and waits for the answer.
    void LoadOnce() {
        // A success and a failure each add one entry, so a longer list means the load was answered
        // either way.
        const size_t before = answers.size();
        Sdk().LoadAd(kRewarded, Unit());
        h->StepUntil([&] { return answers.size() > before; }, 60);
        if (Sdk().IsAdReady(kRewarded, Unit())) {  // spend it so the next load runs
            Sdk().ShowAd(kRewarded, Unit());
            // Closed at once, without watching; only the loaded ad has to be used up.
            if (AdOverlay* ad = h->GetServices().LocalMediation().Showing()) ad->Close();
            h->StepFrames(1);
        }
    }

    std::unique_ptr<Harness> h;
    std::vector<std::string> answers;
};

TEST_F(LocalMediation, TheFirstLoadsFailThenTheFillFollowsTheSeed) {
    ServiceSettings s = Base();
    s.mediationRewarded.loadFailures = 2;
    s.mediationRewarded.fillRate = 0.5;
    Make(s);
    for (int i = 0; i < 12; ++i) LoadOnce();
    const std::vector<std::string> first = answers;
    ASSERT_EQ(first.size(), 12u);
    EXPECT_EQ(first[0], "The network could not be reached.");
    EXPECT_EQ(first[1], "The network could not be reached.");
    const auto filled = std::count(first.begin(), first.end(), "loaded");
    // The first two of the 12 loads fail by count, leaving ten at a fill rate of 0.5. The loose
    // bounds accept 2 to 9 fills, and so rule out a rate that is ignored and fills all ten or
    // none.
    EXPECT_GT(filled, 1);
    EXPECT_LT(filled, 10);
    // the same settings answer the same way, load for load
    answers.clear();
    // A new harness begins the failure count and the seeded sequence again.
    Make(s);
    for (int i = 0; i < 12; ++i) LoadOnce();
    EXPECT_EQ(answers, first);
}

TEST_F(LocalMediation, AUnitTheSettingsDoNotNameNeverLoads) {
    Make(Base());
    for (const std::string unit : {"", "0000000000000000"}) {
        answers.clear();
        Sdk().LoadAd(kRewarded, unit);
        h->StepFrames(2);
        EXPECT_EQ(answers, std::vector<std::string>{"The ad unit is not set up for this app."});
        EXPECT_FALSE(Sdk().IsAdReady(kRewarded, unit));
    }
}

TEST_F(LocalMediation, AShownAdPaysOnceAndEarnsWhenWatched) {
    Make(Base());
    std::vector<std::string> told;
    MediationAdEvents& e = Sdk().Events(kRewarded);
    e.OnAdRevenuePaidEvent.Add(this, [&](const std::string&, const MediationAdInfo& info) {
        told.push_back("paid " + info.adFormat);
    });
    e.OnAdReceivedRewardEvent.Add(
        this, [&](const std::string&, const MediationAdInfo&) { told.push_back("reward"); });
    e.OnAdHiddenEvent.Add(
        this, [&](const std::string&, const MediationAdInfo&) { told.push_back("hidden"); });
    Sdk().LoadAd(kRewarded, Unit());
    // 0.2 s covers the 100 ms load latency set in Base().
    h->StepSeconds(0.2);
    ASSERT_TRUE(Sdk().IsAdReady(kRewarded, Unit()));
    Sdk().ShowAd(kRewarded, Unit());
    // Showing uses the ad up at once, not when it closes.
    EXPECT_FALSE(Sdk().IsAdReady(kRewarded, Unit()));
    h->StepSeconds(h->GetServices().Settings().adDisplay.rewardedSeconds + 0.1);
    ASSERT_TRUE(h->ClickButton("AdCloseButton"));
    h->StepFrames(1);
    // The order matters as well as the count: payment when shown, reward when watched, hidden
    // after the close.
    EXPECT_EQ(told, (std::vector<std::string>{"paid REWARDED", "reward", "hidden"}));
    // These handlers refer to the local `told`, so they must be gone before it is.
    e.OnAdRevenuePaidEvent.Remove(this);
    e.OnAdReceivedRewardEvent.Remove(this);
    e.OnAdHiddenEvent.Remove(this);
}

TEST_F(LocalMediation, APhoneBannerSpansTheTopAndTheGameKeepsClearOfItsBand) {
    Make(Base());
    const std::string unit = h->GetServices().Settings().mediationBanner.adUnitId;
    Sdk().SetBannerExtraParameter(unit, "adaptive_banner", "true");
    Sdk().CreateBanner(unit, MediationBannerPosition::TopLeft);
    Sdk().ShowBanner(unit);
    h->StepSeconds(1);
    AdBannerView* banner = h->GetServices().LocalMediation().Banner();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->Showing());
    EXPECT_EQ(banner->SizePixels(), glm::vec2(1280, 50));
    // a game canvas ends at the banner; the ads above it keep the whole screen
    SceneObject& game = h->GetWorld().CreateObject("Game");
    Canvas& below = game.AddComponent<Canvas>();
    Canvas& above = h->GetWorld().CreateObject("Above").AddComponent<Canvas>();
    above.sortOrder = AdOverlay::sortOrder;
    // The screen is 1280 by 720 and the banner takes 50 pixels: 720 - 50 = 670.
    EXPECT_EQ(below.Rect().Size(), glm::vec2(1280, 670));
    EXPECT_EQ(above.Rect().Size(), glm::vec2(1280, 720));
    Sdk().HideBanner(unit);
    EXPECT_FALSE(banner->Showing());
    // Hiding the banner gives the band back to a canvas that already exists.
    EXPECT_EQ(below.Rect().Size(), glm::vec2(1280, 720));
}

}  // namespace
}  // namespace engine
