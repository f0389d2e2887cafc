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
#include "engine/testing/LogCapture.h"
#include "game/core/PrefsManager.h"
#include "game/modes/EndlessModeController.h"
#include "game/rider/BikeController.h"
#include "tests/game/core/SentDesignEvents.h"

namespace game {

class EndlessRunFixture : public ::testing::Test {
  protected:
    void Start(int mode = 2, bool traffic = false) {
        PrefsManager::currentMode(mode);
        ASSERT_TRUE(h.LoadScene(2));
        engine::SceneObject* pool = h.FindObject("Traffic Pooling");
        if (!traffic && pool) pool->SetActive(false);
        h.StepFrames(2);  // the flow controller spawns the bike, then the mode controller starts
        controller = h.Find<EndlessModeController>();
        bike = h.Find<BikeController>();
        output.SetRecording(true);
        design.sent.clear();  // the flow controller's own start event
    }
    /// The ad requests made so far: with no ads manager in the game each is one log line.
    int AdRequests(std::string_view kind) const {
        int n = 0;
        for (const std::string& text : log.Texts("ads"))
            if (text.find(kind) != std::string::npos) ++n;
        return n;
    }
    int Interstitials() const { return AdRequests("interstitial"); }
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
    engine::LogCapture log;
    SentDesignEvents design;
    std::vector<std::string>& designEvents = design.sent;
};

}  // namespace game
