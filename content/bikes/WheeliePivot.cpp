#include "content/bikes/WheeliePivot.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"
#include "game/rider/BikeController.h"

namespace content {

void WheeliePivot::AddPart(engine::SceneObject& part) {
    parts.emplace_back(engine::Ref<engine::SceneObject>(part), part.GetTransform().LocalPosition());
}

glm::vec3 WheeliePivot::Shift() const {
    if (!bike) return glm::vec3(0);
    // a part at p is drawn at R(p + s); for the turn to be about C that must be C + R(p - C),
    // so s = inverse(R) C - C
    const glm::vec3 contact(0, 0, rearContactZ);
    return glm::inverse(bike->GetTransform().LocalRotation()) * contact - contact;
}

void WheeliePivot::OnAfterFrame() {
    const glm::vec3 shift = Shift();
    for (auto& [part, level] : parts)
        if (part) part->GetTransform().SetLocalPosition(level + shift);
}

}  // namespace content
