/*
 * Places the camera rig behind the bike after each frame's movement. OnAfterFrame eases forward,
 * sideways and height offsets toward targets taken from the bike's state, then adds them to an
 * anchor pose that ignores the bike's pitch. The field of view follows speed and is set before the
 * position, which depends on it. During a crash the placing stops and only the field of view eases
 * back.
 */
#include "game/rider/CameraFollow.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/rider/BikeController.h"
#include "game/rider/CameraShaker.h"
#include "game/rider/MobileInputHandler.h"

namespace game {

namespace {

// Capped at 1 so that a long frame lands on the target instead of overshooting it: a rate of 10
// with dt 0.2 gives 2, used as 1.
float Factor(float f) {
    return std::clamp(f, 0.0f, 1.0f);
}
void Toward(float& x, float target, float f) {
    x += (target - x) * Factor(f);
}

}  // namespace

// Adds about one degree per 30 m/s to the base, up to the maximum.
float CameraFollow::FieldOfViewFor(float curSpeed) {
    return std::clamp(curSpeed * 0.0333f + baseFieldOfView, baseFieldOfView, maxFieldOfView);
}

// References already set are kept; only empty ones are looked up. If the bike or camera is still
// not found, OnAfterFrame does nothing.
void CameraFollow::OnStart() {
    if (!bikeController)
        bikeController =
            engine::Ref<BikeController>(GetObject().GetComponentInParent<BikeController>());
    if (!bikeCam)
        if (Krel_GamePlayHandler* handler = Krel_GamePlayHandler::Instance())
            bikeCam = handler->mainCamera;
}

engine::SceneObject* CameraFollow::Rig() const {
    return bikeCam ? &bikeCam->GetObject().Root() : nullptr;
}

// Jumps straight to the anchor without easing, so the camera does not sweep across after ResetBike
// has moved the bike.
void CameraFollow::Reset() {
    if (!bikeCam || !parentTrans) return;
    engine::SceneObject& cam = *Rig();
    cam.SetParent(nullptr);
    const Pose anchor = LevelAnchor();
    cam.GetTransform().SetPositionAndRotation(anchor.position, anchor.rotation);
}

// Rebuilds the anchor's world pose from its parent with the parent's pitch set to zero, so a
// wheelie does not swing the camera down and back. The lift in a wheelie comes from FollowHeight
// instead. An anchor without a parent is used as it stands.
CameraFollow::Pose CameraFollow::LevelAnchor() const {
    const engine::Transform& anchor = parentTrans->GetTransform();
    const engine::Transform* carrier = anchor.Parent();
    if (!carrier) return {anchor.Position(), anchor.Rotation()};
    glm::vec3 euler = carrier->EulerAngles();
    euler.x = 0;
    const glm::quat level = engine::EulerToQuat(euler);
    return {carrier->Position() + level * anchor.LocalPosition(), level * anchor.LocalRotation()};
}

// The bike's own height stands in for the road's; without a bike it is 0.
float CameraFollow::RoadHeight() const {
    return bikeController ? bikeController->GetPosition().y : 0.0f;
}

void CameraFollow::OnAfterFrame() {
    if (!bikeController || !bikeCam || !parentTrans) return;
    const BikeController& bike = *bikeController;
    const float dt = engine::Time::DeltaTime();
    engine::Camera& camera = *bikeCam;
    // Returning here leaves the rig's pose untouched, so the follow does not pull against the
    // crash view.
    if (*Krel_GamePlayHandler::gameState == GameState::Finished && bike.GetIfCrashed()) {
        camera.fieldOfView += (baseFieldOfView - camera.fieldOfView) * Factor(10 * dt);
        return;
    }
    FollowForward(bike, dt);
    camera.fieldOfView = FieldOfViewFor(bike.GetSpeedMs());
    const float strafe = StrafeTarget(bike);
    FollowHeight(bike, dt);

    engine::Transform& cam = Rig()->GetTransform();
    const Pose anchor = LevelAnchor();
    const glm::quat blended =
        glm::slerp(cam.Rotation(), anchor.rotation, Factor(strafeDamping * dt));
    const glm::vec3 euler = engine::QuatToEuler(blended);
    // Yaw is forced to zero, so the view keeps facing along the road; pitch and roll keep the
    // eased values.
    cam.SetEulerAngles({euler.x, 0, euler.z});

    Toward(oldStrafeX, strafe, strafeDamping * dt);
    const glm::vec3 a = anchor.position;
    // The floor matters when the height target dips below zero while a wheelie is being prepared.
    const float height = std::max(a.y + wheelieHeightTarget, RoadHeight() + minRoadClearance);
    // A wider view also moves the camera forward: 12 degrees above the base gives 12 / 120 = 0.1
    // m.
    cam.SetPosition(
        {a.x + oldStrafeX, height,
         a.z + forwardDistance + (camera.fieldOfView - baseFieldOfView) / 120 + oldStrafeZ});
    ApplySpeedShake(bike);
}

// Braking pushes the camera forward by speed: 100 km/h gives 0.1 m, and from 150 km/h on it stays
// at 0.15 m. The return to zero is far slower, at rate 0.5 against 4.5.
void CameraFollow::FollowForward(const BikeController& bike, float dt) {
    if (bike.GetWheelieState() == WheelingState::Preparing)
        Toward(forwardDistance, 0.06f, 3 * dt);
    else if (*MobileInputHandler::brakePressed)
        Toward(forwardDistance, std::min(bike.GetSpeedKmh() / 1000, 0.15f), 4.5f * dt);
    else
        Toward(forwardDistance, 0, 0.5f * dt);
}

float CameraFollow::StrafeTarget(const BikeController& bike) const {
    float d = std::clamp(bike.GetStrafe(), -maxStrafe, maxStrafe);
    if (bike.GetWheelieState() == WheelingState::Wheeling) {
        const float lean = bike.GetCurrentWheelingValue() * wheelieStrafeCoeff;
        // In a wheelie the offset is at least the lean toward the wheelie's side. This comes after
        // the clamp, so the lean may exceed maxStrafe.
        d = bike.GetIfWheelingRight() ? std::max(d, lean) : std::min(d, -lean);
    }
    return d;
}

// Dips 0.1 m while preparing, rises quickly with the wheelie angle, and settles at a third of that
// rate once the wheelie is over.
void CameraFollow::FollowHeight(const BikeController& bike, float dt) {
    const float lifted = bike.GetCurrentWheelingValue() * wheelieHeightCoeff;
    switch (bike.GetWheelieState()) {
        case WheelingState::Preparing:
            Toward(wheelieHeightTarget, -0.1f, 3 * dt);
            break;
        case WheelingState::Wheeling:
            Toward(wheelieHeightTarget, lifted, 6 * dt);
            break;
        case WheelingState::Charging:
        case WheelingState::Charged:
            Toward(wheelieHeightTarget, lifted, 2 * dt);
            break;
    }
}

void CameraFollow::ApplySpeedShake(const BikeController& bike) const {
    Krel_GamePlayHandler* handler = Krel_GamePlayHandler::Instance();
    if (CameraShaker* shaker = handler ? handler->cameraShaker.Get() : nullptr)
        shaker->FollowSpeed(bike.GetSpeedMs(), bike.GetMaxSpeed());
}

}  // namespace game
