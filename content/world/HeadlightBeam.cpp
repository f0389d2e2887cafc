/*
 * Creates a child of the lamp to carry a spot light and returns that light at intensity 0.
 */
#include "content/world/HeadlightBeam.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/SpotLight.h"

namespace content {

engine::SpotLight& HeadlightBeam::Add(engine::SceneObject& lamp) {
    engine::SceneObject& beam = lamp.GetWorld().CreateObject("HeadlightBeam", &lamp);
    // The tilt goes on the child, so the lamp keeps its own direction.
    beam.GetTransform().SetLocalEulerAngles({tilt, 0, 0});
    return beam.AddComponent<engine::SpotLight>(glm::vec4(1.0f, 0.93f, 0.78f, 1.0f), 0.0f, range,
                                                spotAngle, innerAngle);
}

}  // namespace content
