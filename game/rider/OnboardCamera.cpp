/*
 * Places the camera's rig from the mount after each frame's movement, and swaps the camera's near
 * plane while enabled. FindCamera fills in unset references from both OnStart and OnEnable, and
 * the per-frame work is skipped while one is missing. After a finish with a crash the rig is no
 * longer moved.
 */
#include "game/rider/OnboardCamera.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/rider/BikeController.h"
#include "game/rider/CameraFollow.h"
#include "game/rider/CameraShaker.h"

namespace game {

void OnboardCamera::FindCamera() {
    if (!bikeController)
        bikeController =
            engine::Ref<BikeController>(GetObject().GetComponentInParent<BikeController>());
    if (!bikeCam)
        if (Krel_GamePlayHandler* handler = Krel_GamePlayHandler::Instance())
            bikeCam = handler->mainCamera;
}

void OnboardCamera::OnStart() {
    FindCamera();
    OnEnable();
}

void OnboardCamera::OnEnable() {
    FindCamera();
    if (!bikeCam) return;
    // OnStart calls this method too; without the test a second pass would save this camera's own
    // near plane as the one to give back.
    if (bikeCam->nearClipPlane != nearClipPlane) chaseNearClipPlane = bikeCam->nearClipPlane;
    bikeCam->nearClipPlane = nearClipPlane;
}

void OnboardCamera::OnDisable() {
    if (bikeCam) bikeCam->nearClipPlane = chaseNearClipPlane;
}

void OnboardCamera::OnAfterFrame() {
    if (!bikeController || !bikeCam || !mount) return;
    const BikeController& bike = *bikeController;
    engine::Camera& camera = *bikeCam;
    const float dt = engine::Time::DeltaTime();
    if (*Krel_GamePlayHandler::gameState == GameState::Finished && bike.GetIfCrashed()) {
        // A 0.02 s frame closes a fifth of the gap to 60, so 70 becomes 68.
        camera.fieldOfView +=
            (CameraFollow::baseFieldOfView - camera.fieldOfView) * std::clamp(10 * dt, 0.0f, 1.0f);
        return;
    }
    camera.fieldOfView = CameraFollow::FieldOfViewFor(bike.GetSpeedMs());
    Place(bike);
    Krel_GamePlayHandler* handler = Krel_GamePlayHandler::Instance();
    if (CameraShaker* shaker = handler ? handler->cameraShaker.Get() : nullptr)
        shaker->FollowSpeed(bike.GetSpeedMs(), bike.GetMaxSpeed());
}

void OnboardCamera::Place(const BikeController& bike) {
    engine::SceneObject& rig = bikeCam->GetObject().Root();
    const engine::Transform& m = mount->GetTransform();
    // the mount as it would sit on a bike that neither leans nor pitches, then part of the way
    // to where the bike's lean and pitch really put it
    const glm::quat onBike = glm::inverse(bike.GetTransform().Rotation()) * m.Rotation();
    // A followTilt of 0 gives the mount's rotation relative to the bike, 1 its full world
    // rotation.
    const glm::quat turned = glm::slerp(onBike, m.Rotation(), std::clamp(followTilt, 0.0f, 1.0f));
    const engine::Transform& b = bike.GetTransform();
    // Undoes the bike's rotation about its own position: a mount 1 m along the bike's own x lands
    // 1 m along world x, whatever the lean.
    const glm::vec3 place =
        levelPlace ? b.Position() + glm::inverse(b.Rotation()) * (m.Position() - b.Position())
                   : m.Position();
    rig.GetTransform().SetPositionAndRotation(place, turned);
}

}  // namespace game
