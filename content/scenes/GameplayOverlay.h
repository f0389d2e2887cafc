#pragma once
// The gameplay screen's overlay: the on-screen riding controls (left, right, gas, brake,
// wheelie; faded out while the keyboard or a controller rides), the start countdown with its
// clips, and the loading panel every scene change from the run goes through. All of it hangs on
// the gameplay canvas and registers in the registry.

#include "engine/core/Ref.h"

namespace engine {
class AnimationPlayer;
class SceneObject;
}  // namespace engine

namespace game {
class Pell_Loading;
class StartingCountdownManager;
}  // namespace game

namespace content {

struct GameplaySceneParts;

class GameplayOverlay {
  public:
    /// The step of the gameplay scene builder; needs the canvas and the input controller.
    static void Add(GameplaySceneParts& scene);

    /// The loading panel (switched off) with its bar and percentage text, on `screen`; used by the
    /// splash scene too.
    static engine::SceneObject& BuildLoadingPanel(engine::SceneObject& screen);

  private:
    static void BuildControls(GameplaySceneParts& scene, engine::SceneObject& hud);
    static engine::AnimationPlayer& BuildCountdown(engine::SceneObject& hud);
};

}  // namespace content
