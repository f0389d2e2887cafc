#pragma once
// The road behind the start line. The streamed road begins at z = 0 under the rider, and the
// chase camera behind the bike looks down past it (a police run's opening starts there too);
// without this the bottom of the screen shows bare sky through the countdown. Before the first
// frame (after the road streaming has chosen its first kind) this lays one still patch of that kind
// ending at z = 0; once the rider is as far past it as the streaming's own recycle distance, it is
// switched off for good.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {
class EnvironmentManager;
}

namespace content {

class RoadBehindStart : public engine::Component {
  public:
    /// The streaming whose first kind is copied and whose rider is followed.
    engine::Ref<game::EnvironmentManager> road;

    /// The laid patch, while it is on the road.
    engine::SceneObject* Patch() const { return patch.Get(); }

    void OnStart() override;
    void OnFrame() override;

  private:
    engine::Ref<engine::SceneObject> patch;
};

}  // namespace content
