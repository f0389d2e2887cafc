/*
 * Jitters a transform through a routine that takes one step a frame. FollowSpeed can be called
 * every frame: the routine handle tells whether a shake is running, so it is started and stopped
 * once.
 */
#include "game/rider/CameraShaker.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"

namespace game {

void CameraShaker::StartShake(float intensity) {
    if (IsShaking()) return;
    // Set before the routine starts, because its loop tests the flag.
    keepShaking = true;
    shakeRoutine = StartRoutine(Shake(intensity));
}

void CameraShaker::StopShake() {
    if (!IsShaking()) return;
    keepShaking = false;
    StopRoutine(shakeRoutine);
}

void CameraShaker::FollowSpeed(float curSpeed, float maxSpeed) {
    if (curSpeed > maxSpeed / 3)
        StartShake(speedShakeIntensity);
    else
        StopShake();
}

engine::Routine CameraShaker::Shake(float intensity) {
    const glm::vec3 rest = GetTransform().LocalPosition();
    while (keepShaking) {
        const float r1 = engine::Random::Range(-1.0f, 1.0f);
        const float r2 = engine::Random::Range(-1.0f, 1.0f);
        // Offset from rest, not from the last jittered place, so the steps do not add up.
        GetTransform().SetLocalPosition(rest + glm::vec3(r1 * intensity, r2 * intensity, 0));
        co_await engine::NextFrame{};
    }
    GetTransform().SetLocalPosition(rest);
}

}  // namespace game
