#pragma once
// The police pursuit's part of the gameplay scene: the controller on the mode manager's police
// slot with the police car template, its overlays (the escape and coin counters; the chase
// overlay with the siren meter, the blinking alarm and the speed-camera flash), the escape panel
// and the failure panel. Objects are named after the controller's fields, so a scenario clicks
// "failContinueButton".

namespace content {

struct GameplaySceneParts;

class PoliceModeScene {
  public:
    /// Needs the mode manager's slots (run after AddModes).
    static void AddToGameplay(GameplaySceneParts& scene);
};

}  // namespace content
