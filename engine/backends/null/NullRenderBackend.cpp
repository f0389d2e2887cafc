/*
 * Rebuilds the queue from the main camera at each present; without one, it clears queue and
 * figures, leaving the frame uncounted.
 */
#include "engine/backends/null/NullRenderBackend.h"

#include "engine/render/Camera.h"

namespace engine {

void NullRenderBackend::OnPresent(World& world) {
    const Camera* camera = Camera::MainOf(world);
    if (!camera) {
        queue.Clear();
        last = RenderStats();
        return;
    }
    queue.Build(world, *camera, aspect);
    last = queue.Stats();
    ++framesDrawn;
}

}  // namespace engine
