#pragma once
// Joins a police run's opening patches to the streamed road. The level manager lays its opening
// from z = 0 and the road streaming would lay its own patches there too; before the first frame,
// after the level manager has laid its opening and before the streaming lays anything, this
// starts the streamed road where the opening ends and lets its first cycle go on with the
// opening's scenery kind, and refines the opening's meshes as the streamed patches' are. The two
// managers never call each other: the scene orders their starts (level manager, this,
// environment manager) and this reads one and sets the other.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {
class EnvironmentManager;
class LevelManager;
}  // namespace game

namespace content {

class PursuitRoadStart : public engine::Component {
  public:
    engine::Ref<game::LevelManager> levels;
    engine::Ref<game::EnvironmentManager> road;

    void OnStart() override;

  private:
    static void Refine(const engine::Ref<engine::SceneObject>& instance);
};

}  // namespace content
