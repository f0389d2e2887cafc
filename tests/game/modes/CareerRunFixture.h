#pragma once
// One career run: the gameplay scene of a career run on a road without traffic, with levels of the
// test's own, the design events and ad requests recorded, and helpers to put the stopped bike where
// a case needs it.

#include <gtest/gtest.h>

#include <vector>

#include "content/scenes/GameplayScene.h"
#include "content/scenes/SceneOptions.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/core/GameModesManager.h"
#include "game/core/PrefsManager.h"
#include "game/modes/CareerModeController.h"
#include "game/rider/BikeController.h"
#include "tests/game/modes/ModeRun.h"

namespace game {

/// A checkpoint level of `count` checkpoints over `distance` m, `bonus` s each.
inline CareerLevel CheckpointLevel(float distance, int count, int bonus, float time = 35) {
    return {.distance = distance,
            .levelStartingTime = time,
            .numOfCheckpoints = count,
            .checkpointAdditionalTime = bonus,
            .careerLevelType = CareerLevelType::checkpoints};
}

inline CareerLevel DistanceLevel(float distance, float time = 35) {
    return {.distance = distance,
            .levelStartingTime = time,
            .careerLevelType = CareerLevelType::distance};
}

class CareerRun : public ModeRun {
  public:
    /// Loads the gameplay scene in career mode with `levels` and plays the stored level
    /// `storedLevel`; the controller has started when this returns.
    void Start(std::vector<CareerLevel> levels, int storedLevel = 0) {
        PrefsManager::currentMode(1);
        PrefsManager::currentCareerLevel(storedLevel);
        content::SceneOptions::traffic = false;
        h.RegisterScene(2, "gameplay", [levels](engine::World& world) {
            content::GameplayScene::Build(world, [&levels](content::GameplaySceneParts& parts) {
                parts.modes->careerModeController->GetComponent<CareerModeController>()
                    ->careerLevels = levels;
            });
        });
        ASSERT_TRUE(h.LoadScene(2));
        h.StepFrames(2);  // the flow controller spawns the bike, then the mode controller starts
        controller = h.Find<CareerModeController>();
        bike = h.Find<BikeController>();
        ASSERT_NE(controller, nullptr);
        ASSERT_NE(bike, nullptr);
        designEvents.clear();  // the flow controller's own start event
    }
    /// Stops the bike (it stays where it is put) and the clock (it keeps what a case sets).
    void Hold() {
        bike->StopGame();
        controller->isRunning = false;
    }
    /// Puts the stopped bike at world z `z` and runs one frame.
    void PlaceBike(float z) {
        glm::vec3 p = bike->GetPosition();
        p.z = z;
        bike->GetTransform().SetPosition(p);
        h.StepFrames(1);
    }
    /// Runs the clock out: the revive offer opens.
    void TimeOut() {
        controller->timeRemaining = 0.001f;
        h.StepFrames(1);
        ASSERT_TRUE(controller->IsOfferOpen());
    }

    CareerModeController* controller = nullptr;
    BikeController* bike = nullptr;
};

}  // namespace game
