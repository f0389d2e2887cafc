#pragma once
// The garage's turntable camera: the rig (`camObj`) eases after a pivot (`target`) that the
// player turns by dragging sideways over the 3D view, 1 degree per 5 pixels, and that can turn by
// itself while nobody drags. Presses that land on the interface are left to it, and so is the rest
// of a drag that began on it. Switching the component off puts both rotations back as they were
// before its first frame.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiRaycaster.h"

namespace engine {
class SceneObject;
}

namespace game {

class CamRotate : public engine::Component {
  public:
    static constexpr float pixelsPerDegree = 5.0f;
    static constexpr float followRate = 2.0f;  ///< share of the way to the pivot per second

    // ---- authored (scene values; no defaults of their own) ----
    bool DoNotRotate = false;
    bool TakeInput = false;
    engine::Ref<engine::SceneObject> camObj;
    engine::Ref<engine::SceneObject> target;
    bool AutoRotate = false;
    float autoRotateSpeed = 0;  ///< degrees per second

    // ---- running state ----
    glm::vec3 prevPos{0.0f};  ///< the pointer where it was last seen, pixels
    glm::quat initialRotation{1, 0, 0, 0};
    glm::quat initialtargetRotation{1, 0, 0, 0};

    void ToggleRotation() { DoNotRotate = !DoNotRotate; }
    /// True when the pointer is over any interface graphic.
    bool IsPointerOverUI();

    void OnStart() override;
    void OnAfterFrame() override;
    void OnDisable() override;

  private:
    /// Turns the pivot by the drag; false when the pointer is not dragging over the 3D view.
    bool FollowDrag();

    std::vector<engine::UiHit> results;
    bool pressedOnView = false;  // the held press began over the 3D view
    bool recorded = false;       // the initial rotations are known
};

}  // namespace game
