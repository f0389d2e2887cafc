#pragma once
// The endless mode's part of the gameplay scene: the controller on the mode manager's endless
// slot, its overlay (the running score), the revive offer and the results panel, and the
// near-miss popups on the gameplay screen (their template labels and the displayer, for every
// mode). Objects are named after the controller's fields, so a scenario clicks
// "timeoutNoButton".

namespace content {

struct GameplaySceneParts;

class EndlessModeScene {
  public:
    /// Needs the mode manager's slots and the gameplay screen (run after AddModes and AddHud).
    static void AddToGameplay(GameplaySceneParts& scene);
};

}  // namespace content
