/*
 * Generates the rider's meshes and assembles them into an object tree that RiderPose can move.
 * Hips and legs are one rigid mesh on the rider object itself, while torso, head and arm segments
 * are separate objects with their origins at the points they turn about. Build fills in the pose
 * component's references and lengths, then applies it once so that the arms reach the grips. It
 * leaves the pose's `bike` unset, and until that is set the rider keeps this first pose.
 */
#include "content/bikes/RiderModel.h"

#include <memory>

#include "content/bikes/RiderPose.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace content {

namespace {

using engine::MeshBuilder;
using glm::vec3;
using glm::vec4;

constexpr vec4 kSuit{0.13f, 0.13f, 0.15f, 1};
constexpr vec4 kGlove{0.05f, 0.05f, 0.055f, 1};
constexpr vec4 kVisor{0.05f, 0.07f, 0.1f, 1};
constexpr float kThigh = 0.44f, kShin = 0.45f;
constexpr vec3 kHeadAt{0, 0.64f, 0.04f};  // on the torso, over the neck

// Hips, legs bent to the pegs and boots on them, in the bike's space: they move with the bike.
std::shared_ptr<engine::Mesh> LowerBody(const BikeShape& s, const BikeLook& look) {
    MeshBuilder b;
    const vec3 hip = s.Hip();
    b.AddRoundedBox(hip + vec3(0, -0.03f, -0.02f), {0.34f, 0.16f, 0.26f}, 0.05f, kSuit);
    for (float x : {-1.0f, 1.0f}) {
        const vec3 joint = hip + vec3(x * 0.11f, 0, 0);
        // RightPeg is mirrored for the left leg by `x` = -1; the hip joint, knee direction and
        // knee pad flip with the same sign.
        const vec3 peg = s.RightPeg() * vec3(x, 1, 1);
        const vec3 ankle = peg + vec3(0, 0.08f, -0.04f);
        // knees forward and a little out; on forward pegs the legs reach ahead instead
        const vec3 pole(x * 0.4f, s.forwardPegs ? 1.0f : 0.2f, 1.0f);
        const vec3 knee = RiderPose::Elbow(joint, ankle, kThigh, kShin, pole);
        b.AddTube(joint, knee, 0.075f, 0.06f, 6, kSuit);
        b.AddTube(knee, ankle, 0.056f, 0.045f, 6, kSuit);
        b.AddBox(knee + vec3(x * 0.05f, 0, 0.02f), {0.03f, 0.08f, 0.08f}, look.trim);
        b.AddRoundedBox(peg + vec3(0, 0.05f, 0.03f), {0.09f, 0.11f, 0.26f}, 0.03f, kGlove);
    }
    return b.Build("rider legs");
}

// Torso space: +y up the spine from the hips.
std::shared_ptr<engine::Mesh> Torso(const BikeLook& look) {
    MeshBuilder b;
    b.AddRoundedBox({0, 0.27f, -0.01f}, {0.38f, 0.48f, 0.22f}, 0.07f, kSuit);
    b.AddBox({0, 0.32f, -0.115f}, {0.26f, 0.3f, 0.05f}, look.paint);
    for (float x : {-1.0f, 1.0f})
        b.AddRoundedBox({x * 0.17f, 0.47f, 0}, {0.11f, 0.08f, 0.14f}, 0.03f, look.paint);
    // The neck ends 0.1 m below the head's origin, inside the helmet, whose shell reaches down
    // 0.13 m, so no gap opens as the head turns.
    b.AddTube({0, 0.48f, 0.01f}, kHeadAt + vec3(0, -0.1f, 0), 0.05f, 0.045f, 6, kSuit);
    return b.Build("rider torso");
}

// Head space, centred in the helmet: the dome in the paint, a trim stripe over it, the visor.
std::shared_ptr<engine::Mesh> Helmet(const BikeLook& look) {
    MeshBuilder b;
    // Profile points are radius and height, from bottom to top; radius 0 at both ends closes the
    // shell.
    b.AddLathe({0, 0, 0},
               {{0, -0.13f},
                {0.1f, -0.125f},
                {0.14f, -0.04f},
                {0.145f, 0.03f},
                {0.115f, 0.105f},
                {0, 0.15f}},
               10, look.paint);
    b.AddBox({0, 0.118f, -0.01f}, {0.035f, 0.06f, 0.25f}, look.trim);
    b.AddRoundedBox({0, 0.02f, 0.108f}, {0.21f, 0.085f, 0.07f}, 0.025f, kVisor);
    b.AddRoundedBox({0, -0.075f, 0.09f}, {0.17f, 0.07f, 0.09f}, 0.025f, look.paint);
    return b.Build("helmet");
}

// Runs from the shoulder at the origin along +z, the axis RiderPose points at the elbow. Both arms
// share the mesh.
std::shared_ptr<engine::Mesh> UpperArm(float length, const BikeLook& look) {
    MeshBuilder b;
    b.AddTube({0, 0, 0}, {0, 0, length}, 0.055f, 0.045f, 6, kSuit);
    b.AddBox({0, 0.005f, 0.08f}, {0.1f, 0.08f, 0.1f}, look.paint);
    return b.Build("upper arm");
}

std::shared_ptr<engine::Mesh> Forearm(float length) {
    MeshBuilder b;
    // The sleeve stops 5 cm short and the glove covers the rest: at 0.29 m the sleeve ends at 0.24
    // and the glove spans 0.215 to 0.325, closing round the grip at 0.29.
    b.AddTube({0, 0, 0}, {0, 0, length - 0.05f}, 0.045f, 0.038f, 6, kSuit);
    b.AddRoundedBox({0, 0.005f, length - 0.02f}, {0.075f, 0.065f, 0.11f}, 0.025f, kGlove);
    return b.Build("forearm");
}

engine::SceneObject& Part(engine::SceneObject& parent, const char* name, const vec3& at,
                          std::shared_ptr<engine::Mesh> mesh,
                          const std::shared_ptr<engine::Material>& material) {
    engine::SceneObject& o = parent.GetWorld().CreateObject(name, &parent);
    o.GetTransform().SetLocalPosition(at);
    // A null mesh makes a bare transform, as the seat view's mount needs.
    if (mesh) o.AddComponent<engine::MeshRenderer>(std::move(mesh), material);
    return o;
}

}  // namespace

RiderParts RiderModel::Build(engine::SceneObject& bike, const BikeShape& shape,
                             const BikeLook& look, engine::SceneObject& leftGrip,
                             engine::SceneObject& rightGrip, const glm::vec3& seatEye,
                             float seatEyeDown) {
    auto material = std::make_shared<engine::Material>("rider");
    engine::SceneObject& rider = Part(bike, "Rider", {0, 0, 0}, LowerBody(shape, look), material);
    auto& pose = rider.AddComponent<RiderPose>();
    pose.torsoLean = shape.torsoLean;
    pose.tuckLean = shape.tuckLean;
    engine::SceneObject& torso = Part(rider, "Torso", shape.Hip(), Torso(look), material);
    engine::SceneObject& head = Part(torso, "Head", kHeadAt, Helmet(look), material);
    engine::SceneObject& eye = Part(rider, "SeatEye", seatEye, nullptr, material);
    eye.GetTransform().SetLocalEulerAngles({seatEyeDown, 0, 0});
    pose.seatEye = engine::Ref<engine::SceneObject>(eye);
    // Undoes the standing lean to express the eye in the torso's space; Apply turns it forward
    // again, so with no tuck or roll the mount lands exactly on `seatEye`. With a lean of 30
    // degrees, an eye 0.52 m above and 0.3 m ahead of the hips becomes about 0.6 m up the spine.
    pose.seatEyeOnTorso =
        glm::inverse(engine::EulerToQuat({shape.torsoLean, 0, 0})) * (seatEye - shape.Hip());
    pose.torso = engine::Ref<engine::SceneObject>(torso);
    pose.head = engine::Ref<engine::SceneObject>(head);
    pose.grips = {engine::Ref<engine::SceneObject>(leftGrip),
                  engine::Ref<engine::SceneObject>(rightGrip)};
    // The meshes take their lengths from the pose, so that they match its elbow solution. Changing
    // those lengths after Build would leave the drawn segments at the old size.
    auto upper = UpperArm(pose.upperArmLength, look);
    auto fore = Forearm(pose.forearmLength);
    // Left comes first, matching RiderPose::Side and the order of `grips`.
    const char* names[2][2] = {{"UpperArmL", "ForearmL"}, {"UpperArmR", "ForearmR"}};
    for (int side = 0; side < 2; ++side) {
        pose.upperArms[side] =
            engine::Ref<engine::SceneObject>(Part(rider, names[side][0], {}, upper, material));
        pose.forearms[side] =
            engine::Ref<engine::SceneObject>(Part(rider, names[side][1], {}, fore, material));
    }
    // Has to come last: arms are skipped while a torso, segment or grip reference is missing, and
    // the grips' positions are read here. A rider without a bike gets no later update.
    pose.Apply(0);
    return {.pose = engine::Ref<RiderPose>(pose),
            .torso = engine::Ref<engine::SceneObject>(torso),
            .seatEye = engine::Ref<engine::SceneObject>(eye)};
}

}  // namespace content
