#pragma once
// Turns the drawn bike about its rear tyre's contact with the road. The riding rules pitch the
// bike's whole object about its centre, which would sink the rear wheel into the road in a
// wheelie; after every frame this shifts the drawn parts (never the collider or the cameras'
// anchors) so that the same pitch and lean turn them about the contact point instead.

#include <glm/vec3.hpp>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {
class BikeController;
}

namespace content {

class WheeliePivot : public engine::Component {
  public:
    // ---- authored ----
    engine::Ref<game::BikeController> bike;  ///< on the same object: the turn to pivot
    float rearContactZ = -0.7f;              ///< m, in the bike's space, the rear tyre's patch

    /// Adds a drawn part: a child of the bike whose local position is its place when level.
    void AddPart(engine::SceneObject& part);
    /// Where the turn of the bike's object puts the rear contact point, seen from the bike's
    /// level frame: what every drawn part is shifted by, m.
    glm::vec3 Shift() const;

    void OnAfterFrame() override;

  private:
    std::vector<std::pair<engine::Ref<engine::SceneObject>, glm::vec3>> parts;
};

}  // namespace content
