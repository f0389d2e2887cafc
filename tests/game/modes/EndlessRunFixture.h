#pragma once
// The gameplay scene in a chosen mode, by default without traffic, with the design events, the
// ad requests and the sounds started recorded.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/audio/GameClips.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backends/null/NullAudioBackend.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/core/PrefsManager.h"
#include "game/modes/EndlessModeController.h"
#include "game/rider/BikeController.h"
#include "tests/game/modes/ModeRun.h"

namespace game {

class EndlessRunFixture : public ::testing::Test, public ModeRun {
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
    int SoundsOf(content::GameClip clip) const {
        const std::string name = content::GameClips::Name(clip);
        return static_cast<int>(std::count_if(output.Log().begin(), output.Log().end(),
                                              [&](const auto& s) { return s.clip == name; }));
    }

    engine::NullAudioBackend& output =
        static_cast<engine::NullAudioBackend&>(h.GetAudio().Backend());
    EndlessModeController* controller = nullptr;
    BikeController* bike = nullptr;
};

}  // namespace game
