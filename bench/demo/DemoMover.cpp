/*
 * Advances its object along z each frame and wraps it around the leader.
 */
#include "bench/demo/DemoMover.h"

#include "engine/core/Time.h"

namespace bench {

void DemoMover::OnFrame() {
    engine::Transform& t = GetTransform();
    glm::vec3 p = t.Position();
    p.z += speed * engine::Time::DeltaTime();
    if (engine::SceneObject* lead = leader.Get()) {
        const float leadZ = lead->GetTransform().Position().z;
        // Adding the whole span keeps the overshoot: 31 m behind becomes 299 ahead.
        if (p.z < leadZ - behind) p.z += behind + ahead;
    }
    t.SetPosition(p);
}

}  // namespace bench
