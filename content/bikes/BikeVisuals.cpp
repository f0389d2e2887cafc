/*
 * Builds the drawn parts of a bike under a root object, for the ride and for display alike.
 * MakeLook works out the shape and meshes, which several bikes can share; Build creates one bike's
 * objects from them. The handlebar comes before the rider, whose model needs the grips, and the
 * wheelie pivot comes last because it gathers the finished parts. A null controller gives the same
 * parts without a pivot.
 */
#include "content/bikes/BikeVisuals.h"

#include "content/bikes/Dashboard.h"
#include "content/bikes/RiderPose.h"
#include "content/bikes/WheelSpin.h"
#include "content/bikes/WheeliePivot.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/rider/BikeController.h"

namespace content {

namespace {

engine::SceneObject& Child(engine::SceneObject& parent, const char* name, const glm::vec3& at) {
    engine::SceneObject& child = parent.GetWorld().CreateObject(name, &parent);
    child.GetTransform().SetLocalPosition(at);
    return child;
}

void AddWheel(engine::SceneObject& model, const char* name, float z, const BikeShape& shape,
              std::shared_ptr<engine::Mesh> mesh, const BikeMeshSet& meshes,
              game::BikeController* controller) {
    // The axle sits one radius above the road, so the tread touches y = 0. WheelSpin gets the same
    // radius; changing only one would make the drawn tyre and its rolling disagree.
    engine::SceneObject& wheel = Child(model, name, {0, shape.wheelRadius, z});
    wheel.AddComponent<engine::MeshRenderer>(std::move(mesh), meshes.paint);
    auto& spin = wheel.AddComponent<WheelSpin>();
    spin.bike = engine::Ref<game::BikeController>(controller);
    spin.radius = shape.wheelRadius;
}

// The seat view sits behind and above the instruments, as far as keeps them in the lower part of
// the picture with the road ahead above them.
constexpr glm::vec3 seatEyeFromDash{0, 0.33f, -0.56f};
// From 0.56 m behind and 0.33 m above, the instruments lie about 30 degrees below level; pitching
// the eye down 17 leaves them some 13 degrees under the picture's centre.
constexpr float seatEyeDown = 17;  // degrees

}  // namespace

BikeVisuals::Look BikeVisuals::MakeLook(const BikeEntry& entry) {
    Look look;
    look.shape = BikeShape::Of(entry.look);
    look.meshes = BikeMeshes::Make(look.shape, entry.look, entry.bike.bikeName);
    return look;
}

BikeVisualParts BikeVisuals::Build(engine::SceneObject& root, const Look& look,
                                   const BikeLook& colours, const game::BikeSettings& settings,
                                   game::BikeController* controller) {
    const BikeShape& shape = look.shape;
    const BikeMeshSet& meshes = look.meshes;
    BikeVisualParts parts;
    engine::SceneObject& model = Child(root, "Model", {0, 0, 0});
    model.AddComponent<engine::MeshRenderer>(meshes.body, meshes.paint);
    AddWheel(model, "FrontWheel", shape.FrontAxleZ(), shape, meshes.frontWheel, meshes, controller);
    AddWheel(model, "RearWheel", shape.RearAxleZ(), shape, meshes.rearWheel, meshes, controller);
    engine::SceneObject& lamps = Child(root, "Lamps", {0, 0, 0});
    lamps.AddComponent<engine::MeshRenderer>(meshes.lamps, meshes.lens);

    engine::SceneObject& handlebar = Child(root, "Handlebar", shape.BarCentre());
    handlebar.AddComponent<engine::MeshRenderer>(meshes.handlebar, meshes.paint);
    // Children of the handlebar, so they turn with the steering. Each sits 4 cm inside the bar's
    // end: a half width of 0.31 puts them at 0.27 m either side.
    engine::SceneObject& leftGrip = Child(handlebar, "GripL", {-shape.barHalfWidth + 0.04f, 0, 0});
    engine::SceneObject& rightGrip = Child(handlebar, "GripR", {shape.barHalfWidth - 0.04f, 0, 0});
    parts.handlebar = engine::Ref<engine::SceneObject>(handlebar);

    parts.dashboard = engine::Ref<Dashboard>(
        Dashboard::Build(root, meshes.dashPoint, meshes.dashTilt, settings, controller));
    parts.rider = RiderModel::Build(root, shape, colours, leftGrip, rightGrip,
                                    meshes.dashPoint + seatEyeFromDash, seatEyeDown);
    parts.rider.pose->bike = engine::Ref<game::BikeController>(controller);
    if (controller) {
        auto& pivot = root.AddComponent<WheeliePivot>();
        pivot.bike = engine::Ref<game::BikeController>(controller);
        // The rear wheel meets the road straight below its axle; a 2 m bike with 0.31 m wheels has
        // it at z = -0.69.
        pivot.rearContactZ = shape.RearAxleZ();
        // Wheels and grips are left out because they move with their parents. A new part placed
        // directly under the root needs adding here, or it stays behind in a wheelie.
        for (engine::SceneObject* part : {&model, &lamps, &handlebar, &parts.dashboard->GetObject(),
                                          &parts.rider.pose->GetObject()})
            pivot.AddPart(*part);
        parts.pivot = engine::Ref<WheeliePivot>(pivot);
    }
    return parts;
}

}  // namespace content
