#pragma once
// The gameplay screen's buttons: the canvases manager hands it out as the screen that a police
// capture switches off. Its restart only answers with the tap sound; the pause panel's restart
// is the one that reloads the run.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

namespace game {

class GameplayCanvas : public engine::Component {
  public:
    // ---- authored ----
    engine::Ref<engine::Button> restartBttn;
    engine::Ref<engine::SceneObject> crashCanvas;

    void OnRestartClicked();
};

}  // namespace game
