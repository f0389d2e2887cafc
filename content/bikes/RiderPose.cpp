#include "content/bikes/RiderPose.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/rider/BikeController.h"

namespace content {

namespace {

// A turn that points +z along `dir`, keeping +y as near up as it can.
glm::quat PointAlong(const glm::vec3& dir) {
    const glm::vec3 d = glm::normalize(dir);
    const glm::vec3 up = std::fabs(d.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    return glm::quatLookAtLH(d, up);
}

}  // namespace

float RiderPose::TuckFor(float speed, float maxSpeed) {
    if (maxSpeed <= 0) return 0;
    return std::clamp((speed / maxSpeed - 0.45f) / 0.45f, 0.0f, 1.0f);
}

glm::vec3 RiderPose::Elbow(const glm::vec3& shoulder, const glm::vec3& hand, float upper,
                           float fore, const glm::vec3& pole) {
    const glm::vec3 reach = hand - shoulder;
    const float d = glm::length(reach);
    if (d < 1e-5f) return shoulder + glm::normalize(pole) * upper;
    const glm::vec3 dir = reach / d;
    if (d >= upper + fore) return shoulder + dir * upper;
    // the law of cosines puts the elbow `along` down the reach and `out` off it, toward the pole
    const float clamped = std::max(d, std::fabs(upper - fore) + 1e-4f);
    const float along = (upper * upper - fore * fore + clamped * clamped) / (2 * clamped);
    const float out = std::sqrt(std::max(0.0f, upper * upper - along * along));
    glm::vec3 side = pole - dir * glm::dot(pole, dir);
    const float len = glm::length(side);
    side = len > 1e-5f ? side / len : glm::vec3(0, -1, 0);
    return shoulder + dir * along + side * out;
}

void RiderPose::OnAfterFrame() {
    if (!bike) return;
    const float dt = engine::Time::DeltaTime();
    const float target = TuckFor(bike->GetSpeedMs(), bike->GetMaxSpeed());
    Apply(tuck + (target - tuck) * std::clamp(tuckRate * dt, 0.0f, 1.0f));
}

void RiderPose::Apply(float tuckAmount) {
    tuck = tuckAmount;
    const float bikeRoll = bike ? -0.8f * bike->GetMotorRotation() : 0.0f;
    const float pitch = torsoLean + tuckLean * tuck;
    const float bodyRoll = leanShare * bikeRoll;
    if (torso) {
        engine::Transform& t = torso->GetTransform();
        t.SetLocalEulerAngles({pitch, 0, bodyRoll});
        if (seatEye)
            seatEye->GetTransform().SetLocalPosition(t.LocalPosition() +
                                                     t.LocalRotation() * seatEyeOnTorso);
    }
    // the head comes most of the way back up to look down the road, and part way back to level
    if (head)
        head->GetTransform().SetLocalEulerAngles(
            {-0.85f * pitch, 0, -0.4f * (bikeRoll + bodyRoll)});
    PlaceArm(Left);
    PlaceArm(Right);
}

void RiderPose::PlaceArm(Side side) {
    engine::SceneObject* upper = upperArms[side].Get();
    engine::SceneObject* fore = forearms[side].Get();
    if (!torso || !upper || !fore || !grips[side]) return;
    const engine::Transform& self = GetTransform();
    const float x = side == Left ? -1.0f : 1.0f;
    const glm::vec3 s = self.InverseTransformPoint(
        torso->GetTransform().TransformPoint(shoulder * glm::vec3(x, 1, 1)));
    const glm::vec3 hand = self.InverseTransformPoint(grips[side]->GetTransform().Position());
    // elbows out to the side, down and back, as a rider's arms hang from the bars
    const glm::vec3 pole(x, -0.7f, -0.5f);
    const glm::vec3 elbow = Elbow(s, hand, upperArmLength, forearmLength, pole);
    upper->GetTransform().SetLocalPosition(s);
    upper->GetTransform().SetLocalRotation(PointAlong(elbow - s));
    fore->GetTransform().SetLocalPosition(elbow);
    if (glm::length(hand - elbow) > 1e-5f)
        fore->GetTransform().SetLocalRotation(PointAlong(hand - elbow));
}

}  // namespace content
