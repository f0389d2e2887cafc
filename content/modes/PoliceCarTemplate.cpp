/*
 * Assembles a car from boxes and cylinders and wraps the recipe in a template. Build makes the
 * meshes and materials once, and the template's closure passes that set to BuildPoliceCar for each
 * instance, which hangs the body, wheels, lamps and chase volume under the root as children. The
 * light bar and the motion component go on the root itself and are given the lamps and the trigger
 * they work with. Positions assume a root on the ground at the car's middle, y up and the front
 * towards +z.
 */
#include "content/modes/PoliceCarTemplate.h"

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/GlowLight.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/modes/PoliceCarMotion.h"
#include "game/modes/PoliceLightBar.h"
#include "game/traffic/Krel_LightBox.h"

namespace content {

namespace {

constexpr glm::vec4 white{0.92f, 0.93f, 0.95f, 1.0f};
constexpr glm::vec4 belt{0.05f, 0.07f, 0.16f, 1.0f};
constexpr glm::vec4 glass{0.12f, 0.16f, 0.2f, 1.0f};
constexpr glm::vec4 tyre{0.08f, 0.08f, 0.09f, 1.0f};
constexpr glm::vec4 red{1.0f, 0.06f, 0.04f, 1.0f};
constexpr glm::vec4 blue{0.1f, 0.3f, 1.0f, 1.0f};
constexpr glm::vec4 headColor{1.0f, 0.95f, 0.8f, 1.0f};
constexpr float wheelRadius = 0.34f;

// What the cars of one template have in common; the closure in Build keeps it alive.
struct PoliceLook {
    std::shared_ptr<engine::Mesh> body;
    std::shared_ptr<engine::Mesh> wheel;
    std::shared_ptr<engine::Mesh> lens;
    std::shared_ptr<engine::Mesh> headLens;
    std::shared_ptr<engine::Material> paint;
    std::shared_ptr<engine::Material> lensMaterial;
};

// Works upwards from the ground. With a height of 1.5 the underside is at 0.204 (0.6 of the wheel
// radius), the lower body ends at 0.825 and the glass cabin fills the rest. The colours are given
// per box, so the whole body is one mesh with one renderer.
std::shared_ptr<engine::Mesh> BodyMesh() {
    const glm::vec3 s = PoliceCarTemplate::bodySize;
    const float gap = 0.6f * wheelRadius;
    const float lower = 0.55f * s.y;
    engine::MeshBuilder b;
    b.AddBox({0, gap + 0.5f * (lower - gap), 0}, {s.x, lower - gap, s.z}, white);
    // the dark belt along the doors and the bumpers
    b.AddBox({0, gap + 0.35f * (lower - gap), 0}, {s.x + 0.02f, 0.22f, 0.7f * s.z}, belt);
    b.AddBox({0, gap + 0.1f, 0.5f * s.z}, {s.x, 0.22f, 0.12f}, belt);
    b.AddBox({0, gap + 0.1f, -0.5f * s.z}, {s.x, 0.22f, 0.12f}, belt);
    const float cabin = s.y - lower;
    b.AddBox({0, lower + 0.5f * cabin, -0.05f * s.z}, {0.92f * s.x, cabin, 0.52f * s.z}, glass);
    // The roof slab is a little wider than the glass, 1.739 against 1.702, so it overhangs the
    // side windows.
    b.AddBox({0, s.y - 0.04f, -0.05f * s.z}, {0.94f * s.x, 0.08f, 0.52f * s.z}, white);
    // the light bar's housing
    b.AddBox({0, s.y + 0.06f, -0.05f * s.z}, {1.2f, 0.1f, 0.32f}, belt);
    return b.Build("police body");
}

PoliceLook MakeLook() {
    PoliceLook look;
    look.body = BodyMesh();
    engine::MeshBuilder wheel;
    wheel.AddCylinder({0, 0, 0}, wheelRadius, 0.28f, 8, engine::Axis::X, tyre);
    look.wheel = wheel.Build("police wheel");
    look.lens = engine::MeshBuilder::Box({0.55f, 0.16f, 0.3f});
    look.headLens = engine::MeshBuilder::Box({0.3f, 0.14f, 0.05f});
    look.paint = std::make_shared<engine::Material>("police paint");
    look.lensMaterial = std::make_shared<engine::Material>("police lamp");
    // Unlit, so a lens shows its colour whatever light falls on it.
    look.lensMaterial->SetUnlit(true);
    return look;
}

// The returned light belongs to the new child object, not to the caller.
engine::GlowLight& AddLamp(engine::SceneObject& car, const std::shared_ptr<engine::Mesh>& lens,
                           const PoliceLook& look, const char* name, const glm::vec3& at,
                           const glm::vec4& color, float intensity, float range) {
    engine::SceneObject& lamp = car.GetWorld().CreateObject(name, &car);
    lamp.GetTransform().SetLocalPosition(at);
    auto& light = lamp.AddComponent<engine::GlowLight>(color, intensity, range);
    auto& lensRenderer = lamp.AddComponent<engine::MeshRenderer>(lens, look.lensMaterial);
    // each lens shows its own lamp, so it has its own material, made with the car rather than
    // on its first lit frame mid-ride
    lensRenderer.OwnMaterial();
    lamp.AddComponent<game::Krel_LightBox>();
    return light;
}

void AddLightBar(engine::SceneObject& root, const PoliceLook& look) {
    auto& bar = root.AddComponent<game::PoliceLightBar>();
    const glm::vec3 s = PoliceCarTemplate::bodySize;
    // The housing's top is at 1.5 + 0.06 + 0.05 = 1.61, and a lens 0.16 tall centred at 1.69 rests
    // on it. Move the two together.
    const float y = s.y + 0.19f, z = -0.05f * s.z;
    // Both roof lamps are created at intensity 0, so they are dark until it is raised; the bar
    // component holds pointers to them for that.
    bar.redLights.emplace_back(
        &AddLamp(root, look.lens, look, "LightBarRed", {-0.3f, y, z}, red, 0.0f, 0.8f));
    bar.blueLights.emplace_back(
        &AddLamp(root, look.lens, look, "LightBarBlue", {0.3f, y, z}, blue, 0.0f, 0.8f));
}

void AddWheels(engine::SceneObject& root, const PoliceLook& look) {
    const glm::vec3 s = PoliceCarTemplate::bodySize;
    // Comes to x = 0.825 and z = 1.64. Using the radius as the height puts the bottom of each
    // wheel at y = 0.
    const float x = 0.5f * s.x - 0.1f, z = 0.5f * s.z - 1.5f * wheelRadius - 0.2f;
    for (float zs : {1.0f, -1.0f})
        for (float xs : {-1.0f, 1.0f}) {
            engine::SceneObject& wheel = root.GetWorld().CreateObject("Wheel", &root);
            wheel.GetTransform().SetLocalPosition({xs * x, wheelRadius, zs * z});
            wheel.AddComponent<engine::MeshRenderer>(look.wheel, look.paint);
        }
}

void BuildPoliceCar(engine::SceneObject& root, const PoliceLook& look) {
    engine::SceneObject& body = root.GetWorld().CreateObject("Body", &root);
    body.AddComponent<engine::MeshRenderer>(look.body, look.paint);
    AddWheels(root, look);
    const glm::vec3 s = PoliceCarTemplate::bodySize;
    for (float side : {-1.0f, 1.0f}) {
        // Centred on the front face at z = 2.35, so half of the lens's 0.05 depth stands out of
        // the bodywork.
        const glm::vec3 at{side * (0.5f * s.x - 0.3f), 0.6f * wheelRadius + 0.35f, 0.5f * s.z};
        AddLamp(root, look.headLens, look, "HeadLight", at, headColor, 0.5f, 0.35f);
    }
    AddLightBar(root, look);

    engine::SceneObject& volume = root.GetWorld().CreateObject("ChaseVolume", &root);
    volume.SetTag("PoliceCar");
    const glm::vec3 size = PoliceCarTemplate::volumeSize;
    // The centre is worked out from the front end: 2.5 - 10 = -7.5, so the volume runs from z =
    // 2.5 back to -17.5, and from the ground up to 3.
    volume.GetTransform().SetLocalPosition(
        {0, 0.5f * size.y, PoliceCarTemplate::volumeAheadOfCentre - 0.5f * size.z});
    auto& box = volume.AddComponent<engine::BoxCollider>();
    box.SetTrigger(true);
    box.SetSize(size);
    auto& motion = root.AddComponent<game::PoliceCarMotion>();
    motion.trigger = engine::Ref<engine::Collider>(box);
}

}  // namespace

engine::Template PoliceCarTemplate::Build() {
    // Shared ownership lets copies of the template use the same look without building the meshes
    // again.
    auto look = std::make_shared<PoliceLook>(MakeLook());
    return {"PoliceCar", [look](engine::SceneObject& root) { BuildPoliceCar(root, *look); }};
}

}  // namespace content
