#pragma once
// The services that outlive a scene, with the ads manager and the second network on the local
// ad networks as a test sets them: quick loads, no remote values (the fetch fails, so the
// pacing stays as the test sets it), and the game events of the ads as they are raised, with
// the game time they came at.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/ApplicationFocus.h"
#include "engine/services/AdOverlay.h"
#include "game/ads/AdsManager.h"
#include "game/ads/Data_Quen.h"
#include "game/ads/GoogleAdMobController.h"
#include "tests/game/services/ServicesFixture.h"

namespace game {

class AdsFixture : public ServicesFixture {
  protected:
    ~AdsFixture() override {
        GameEvents::Raised().Remove(&times);
        Data_Quen::onRewardedAdWatched.Remove(this);
    }

    /// Loads answer in 0.1 s; the second network stays empty unless a test fills it.
    static engine::ServiceSettings AdSettings() {
        engine::ServiceSettings s = Settings();
        s.fetchOutcome = engine::FetchOutcome::Failed;
        s.fetchLatencyMs = 0;
        s.mediationLatencyMs = 100;
        for (engine::AdFormatSettings* f :
             {&s.mediationInterstitial, &s.mediationRewarded, &s.mediationAppOpen,
              &s.mediationBanner, &s.secondInterstitial, &s.secondRewarded,
              &s.secondRewardedInterstitial})
            f->latencyMs = 100;
        for (engine::AdFormatSettings* f :
             {&s.secondInterstitial, &s.secondRewarded, &s.secondRewardedInterstitial})
            f->fillRate = 0;
        return s;
    }

    /// Makes the services and lets every format load.
    void Start(const engine::ServiceSettings& s) {
        Make(s);
        times.clear();
        granted.clear();
        GameEvents::Raised().Add(&times, [this](std::string_view name, GameEvents::Fields f) {
            Timed t{std::string(name), {}, h->GetWorld().GetTime().gameTime};
            for (const EventField& field : f)
                if (field.key == "format" || field.key == "network")
                    t.format += std::string(std::get<std::string_view>(field.value)) + "/";
            times.push_back(std::move(t));
        });
        Data_Quen::onRewardedAdWatched.Add(
            this, [this](RewardedAdType type) { granted.push_back(type); });
        content::SurvivingServices::Build(h->GetWorld());
        h->StepSeconds(1.0);
    }

    AdsManager& Ads() { return *AdsManager::Instance(); }
    engine::AdOverlay* Overlay() const { return h->Find<engine::AdOverlay>(); }
    /// The ads shown so far, as "format/network".
    std::vector<std::string> Shown() const { return Of("ad_shown"); }
    std::vector<std::string> Of(std::string_view name) const {
        std::vector<std::string> out;
        for (const RaisedEvent& e : Raised(name))
            out.push_back(e.fields.at("format") + "/" + e.fields.at("network"));
        return out;
    }
    size_t Count(std::string_view name, const std::string& what) const {
        const auto all = Of(name);
        return static_cast<size_t>(std::count(all.begin(), all.end(), what));
    }
    /// Waits for the overlay's close button and presses it (a rewarded ad is watched first).
    void CloseAd() {
        ASSERT_TRUE(h->StepUntil([&] { return h->FindObject("AdCloseButton") != nullptr; }, 1200));
        ASSERT_TRUE(h->ClickButton("AdCloseButton"));
        h->StepFrames(2);
    }
    /// Steps until the game time reaches `seconds`.
    void StepToGameTime(double seconds) {
        h->StepUntil([&] { return h->GetWorld().GetTime().gameTime >= seconds; }, 100000);
    }

    struct Timed {
        std::string name;
        std::string format;  ///< "format/network/", empty when the event has neither
        double gameTime;
    };
    std::vector<Timed> times;
    std::vector<RewardedAdType> granted;
};

}  // namespace game
