/*
 * Scales speed by the frame time, so distance covered does not depend on frame rate.
 */
#include "game/world/ForwardMover.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace game {

void ForwardMover::OnFrame() {
    GetTransform().Translate({0, 0, speed * engine::Time::DeltaTime()}, engine::Space::Self);
}

}  // namespace game
