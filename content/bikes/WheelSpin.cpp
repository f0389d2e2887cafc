/*
 * Turns a wheel by the distance its bike rides each frame, holding it still without a bike or
 * after a crash.
 */
#include "content/bikes/WheelSpin.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/rider/BikeController.h"

namespace content {

float WheelSpin::DegreesPerSecond(float speed, float radius) {
    // 31 m/s on a 0.31 m radius is 100 rad/s, about 5730 degrees/s.
    return radius > 0 ? glm::degrees(speed / radius) : 0.0f;
}

void WheelSpin::OnAfterFrame() {
    if (!bike || bike->GetIfCrashed()) return;
    angle += DegreesPerSecond(bike->GetSpeedMs(), radius) * engine::Time::DeltaTime();
    angle = std::fmod(angle, 360.0f);
    // fmod keeps the sign, so rolling backward from 0 to -10 becomes 350.
    if (angle < 0) angle += 360.0f;
    GetTransform().SetLocalEulerAngles({angle, 0, 0});
}

}  // namespace content
