/*
 * Spins and shakes its own object for a set time after a crash. The starting local pose is
 * recorded once in OnStart, PlayCrash runs the tumble as a routine, and ResetCam stops it and puts
 * the recorded pose back.
 */
#include "game/rider/CameraCrashEffect.h"

#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace game {

namespace {

// Draws points in the cube and rejects those outside the ball, which keeps the shake even in all
// directions; about half the draws are accepted.
glm::vec3 InsideUnitBall() {
    for (;;) {
        const glm::vec3 p(engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f),
                          engine::Random::Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace

void CameraCrashEffect::OnStart() {
    cam = engine::Ref<engine::SceneObject>(GetObject());
    originalLocalPos = GetTransform().LocalPosition();
    originalLocalRot = GetTransform().LocalRotation();
}

void CameraCrashEffect::PlayCrash() {
    // Two tumbles at once would both advance t and turn the object twice per frame.
    if (tumble) StopRoutine(tumble);
    t = 0;
    tumble = StartRoutine(Tumble());
}

void CameraCrashEffect::ResetCam() {
    if (tumble) StopRoutine(tumble);
    GetTransform().SetLocalPosition(originalLocalPos);
    GetTransform().SetLocalRotation(originalLocalRot);
}

engine::Routine CameraCrashEffect::Tumble() {
    while (t < tumbleDuration) {
        const float dt = engine::Time::DeltaTime();
        t += dt;
        spinX = tumbleSpeed * dt;
        spinZ = 0.5f * tumbleSpeed * dt;
        GetTransform().Rotate({spinX, 0, spinZ}, engine::Space::Self);
        // Each offset is added to the last position, so the shake wanders instead of staying
        // around the start; ResetCam removes the drift.
        GetTransform().SetLocalPosition(GetTransform().LocalPosition() +
                                        InsideUnitBall() * shakeIntensity);
        co_await engine::NextFrame{};
    }
}

}  // namespace game
