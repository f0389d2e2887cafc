#pragma once
// The career mode's part of the gameplay scene: the controller on the mode manager's career
// slot with the levels of resources/careerLevels.json, the top bar (clock, objective line,
// progress slider with its checkpoint icons), the speeding and combo banners, the floating
// checkpoint bonus, the revive offer, the results panel with its two titles and the rolling
// level number, and the checkpoint gate placed on the road. Objects are named after the
// controller's fields, so a scenario clicks "timeoutNoButton".

#include "engine/core/Template.h"

namespace content {

struct GameplaySceneParts;

class CareerModeScene {
  public:
    /// Needs the mode manager's slots (run after AddModes).
    static void AddToGameplay(GameplaySceneParts& scene);
    /// The gate across the road that marks a checkpoint.
    static engine::Template CheckpointGate();
};

}  // namespace content
