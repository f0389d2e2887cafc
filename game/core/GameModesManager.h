#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

/// Switches on the one mode controller of the stored mode; the other two stay off for the run.
class GameModesManager : public engine::Component {
  public:
    // The controllers' objects, inactive in the scene until InitMode.
    engine::Ref<engine::SceneObject> policePursuitModeController;
    engine::Ref<engine::SceneObject> careerModeController;
    engine::Ref<engine::SceneObject> endlessModeController;

    /// Mode 0 police pursuit, 1 career, anything else endless.
    void InitMode();

    void OnStart() override { InitMode(); }
};

}  // namespace game
