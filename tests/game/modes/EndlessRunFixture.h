#pragma once
// The gameplay scene in a chosen mode, by default without traffic, with the design events, the
// ad requests and the sounds started recorded.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "content/Scenes.h"
#include "content/audio/GameClips.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backends/null/NullAudioBackend.h"
#include "engine/core/World.h"
#include "engine/testing/Harness.h"
#include "game/ads/AdsHooks.h"
#include "game/core/GameplayHooks.h"
#include "game/core/PrefsManager.h"
#include "game/modes/EndlessModeController.h"
#include "game/rider/BikeController.h"

namespace game {

class EndlessRunFixture : public ::testing::Test {
  protected:
    void Start(int mode = 2, bool traffic = false) {
        PrefsManager::currentMode(mode);
        GameplayHooks::Calls().sendDesignEvent = [this](std::string_view e) {
            designEvents.emplace_back(e);
        };
        ASSERT_TRUE(h.LoadScene(2));
        engine::SceneObject* pool = h.FindObject("Traffic Pooling");
        if (!traffic && pool) pool->SetActive(false);
        h.StepFrames(2);  // the flow controller spawns the bike, then the mode controller starts
        controller = h.Find<EndlessModeController>();
        bike = h.Find<BikeController>();
        output.SetRecording(true);
        designEvents.clear();  // the flow controller's own start event
    }
    /// Binds the ad calls as an ads manager would, counting the requests.
    void WithAds() {
        AdsHooks::Calls().showInterstitial = [this] { ++interstitials; };
        AdsHooks::Calls().showRewardedAd = [this] { ++rewardedAds; };
    }
    int SoundsOf(content::GameClip clip) const {
        const std::string name = content::GameClips::Name(clip);
        return static_cast<int>(std::count_if(output.Log().begin(), output.Log().end(),
                                              [&](const auto& s) { return s.clip == name; }));
    }
    bool Shown(std::string_view name) const {
        const engine::SceneObject* o = h.FindObject(name);
        return o && o->ActiveInHierarchy();
    }

    engine::Harness h{{.registerScenes = content::RegisterScenes}};
    engine::NullAudioBackend& output =
        static_cast<engine::NullAudioBackend&>(h.GetAudio().Backend());
    EndlessModeController* controller = nullptr;
    BikeController* bike = nullptr;
    std::vector<std::string> designEvents;
    int interstitials = 0;
    int rewardedAds = 0;
};

}  // namespace game
