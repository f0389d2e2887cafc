#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

/// Gives access to the gameplay screen; the bike shows its crash panel on a crash.
class GameplayCanvasesManager : public engine::Component {
  public:
    /// The gameplay screen component.
    engine::Ref<engine::Component> gameplayCanvas;
    /// The screen's crash panel, switched on by a crash.
    engine::Ref<engine::SceneObject> crashCanvas;
};

}  // namespace game
