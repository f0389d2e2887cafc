// DemoScene
//   [1] meshes: road segment, props, rider, cars
//   [2] the scene: lighting, road, rider and camera, traffic
#include "bench/demo/DemoScene.h"

#include <array>

#include "bench/demo/DemoBendSwing.h"
#include "bench/demo/DemoMover.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/GlowLight.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WorldBendController.h"

namespace bench {
namespace {

using engine::MeshBuilder;
using glm::vec3;
using glm::vec4;

// Segment meshes, their spacing and their wrap distances all derive from this. Keep it a multiple
// of the 10 m dash spacing, or the lane dashes break step at the seams.
constexpr float kSegmentLength = 40.0f;  // m
constexpr int kSegments = 10;
constexpr float kLaneWidth = 3.5f;
// Centres of four lanes 3.5 m wide, with outer edges at -7 and 7. They are written out, so a
// change of kLaneWidth needs new values here.
constexpr std::array<float, 4> kLanes = {-5.25f, -1.75f, 1.75f, 5.25f};

// ---- [1] meshes ----

std::shared_ptr<engine::Mesh> RoadSegment() {
    MeshBuilder b;
    b.AddRoadStrip({0, 0, 0}, 4 * kLaneWidth, kSegmentLength, 4, 8, vec4(0.23f, 0.24f, 0.26f, 1));
    for (float side : {-1.0f, 1.0f}) {
        b.AddRoadStrip({side * 8.0f, 0.02f, 0}, 2.0f, kSegmentLength, 1, 8,
                       vec4(0.55f, 0.53f, 0.5f, 1));
        b.AddRoadStrip({side * 29.0f, -0.05f, 0}, 40.0f, kSegmentLength, 2, 8,
                       vec4(0.33f, 0.55f, 0.25f, 1));
        b.AddBox({side * 7.05f, 0.03f, 0}, {0.15f, 0.02f, kSegmentLength},
                 vec4(0.95f, 0.95f, 0.9f, 1));
    }
    // Dashes start at z = -18, -8, 2 and 12; 22 is past the end at 20. The next segment's first
    // dash falls at -18 + 40 = 22, so the rhythm carries over the seam.
    for (float x : {-kLaneWidth, 0.0f, kLaneWidth})
        for (float z = -kSegmentLength / 2 + 2; z < kSegmentLength / 2; z += 10)
            b.AddBox({x, 0.03f, z}, {0.15f, 0.02f, 3.0f}, vec4(0.95f, 0.95f, 0.9f, 1));
    return b.Build("road segment");
}

// The trunk reaches from the ground to 2.4 m and the crown starts at 3.6 - 1.4 = 2.2 m, so the two
// overlap and show no gap.
std::shared_ptr<engine::Mesh> Tree() {
    MeshBuilder b;
    b.AddCylinder({0, 1.2f, 0}, 0.25f, 2.4f, 6, engine::Axis::Y, vec4(0.4f, 0.28f, 0.18f, 1));
    b.AddBox({0, 3.6f, 0}, {2.6f, 2.8f, 2.6f}, vec4(0.2f, 0.45f, 0.2f, 1),
             glm::angleAxis(0.6f, vec3(0, 1, 0)));
    return b.Build("tree");
}

std::shared_ptr<engine::Mesh> House() {
    MeshBuilder b;
    b.AddBox({0, 2.5f, 0}, {8, 5, 10}, vec4(0.85f, 0.8f, 0.7f, 1));
    // The walls end at y = 5, where both wedges begin (5.75 - 0.75). Each covers half of the 10 m
    // depth, and the half turn makes this one mirror the other across z = 0.
    b.AddWedge({0, 5.75f, -2.5f}, {8.2f, 1.5f, 5}, vec4(0.6f, 0.25f, 0.2f, 1),
               glm::angleAxis(glm::pi<float>(), vec3(0, 1, 0)));
    b.AddWedge({0, 5.75f, 2.5f}, {8.2f, 1.5f, 5}, vec4(0.6f, 0.25f, 0.2f, 1));
    for (float z : {-3.0f, 0.0f, 3.0f})
        for (float side : {-1.0f, 1.0f})
            b.AddBox({side * 4.01f, 2.8f, z}, {0.05f, 1.2f, 1.4f}, vec4(0.3f, 0.4f, 0.55f, 1));
    return b.Build("house");
}

std::shared_ptr<engine::Mesh> Rider() {
    MeshBuilder b;
    const vec4 frame(0.85f, 0.1f, 0.1f, 1), tyre(0.08f, 0.08f, 0.08f, 1),
        suit(0.15f, 0.2f, 0.35f, 1);
    b.AddCylinder({0, 0.33f, 0.7f}, 0.33f, 0.14f, 10, engine::Axis::X, tyre);
    b.AddCylinder({0, 0.33f, -0.7f}, 0.33f, 0.16f, 10, engine::Axis::X, tyre);
    b.AddBox({0, 0.65f, 0}, {0.32f, 0.4f, 1.2f}, frame);
    b.AddWedge({0, 0.95f, 0.45f}, {0.36f, 0.3f, 0.5f}, frame);
    b.AddBox({0, 1.15f, -0.15f}, {0.42f, 0.6f, 0.35f}, suit, glm::angleAxis(0.4f, vec3(1, 0, 0)));
    b.AddBox({0, 1.55f, 0.05f}, {0.3f, 0.3f, 0.32f}, vec4(0.9f, 0.9f, 0.92f, 1));
    return b.Build("rider");
}

// The paint goes into the mesh itself, so each colour needs its own mesh while the material can be
// shared. The front faces +z, the way DemoMover drives.
std::shared_ptr<engine::Mesh> Car(const vec4& paint) {
    MeshBuilder b;
    const vec4 glass(0.15f, 0.2f, 0.28f, 1), tyre(0.08f, 0.08f, 0.08f, 1);
    b.AddBox({0, 0.6f, 0}, {1.8f, 0.7f, 4.2f}, paint);
    b.AddBox({0, 1.2f, -0.3f}, {1.6f, 0.5f, 2.0f}, glass);
    b.AddWedge({0, 1.2f, 1.1f}, {1.6f, 0.5f, 0.6f}, glass);
    for (float x : {-0.85f, 0.85f})
        for (float z : {-1.35f, 1.35f})
            b.AddCylinder({x, 0.33f, z}, 0.33f, 0.22f, 8, engine::Axis::X, tyre);
    return b.Build("car");
}

// ---- [2] the scene ----

void Lighting(engine::World& world, bool night) {
    using engine::RenderSettings;
    auto& s = RenderSettings::Get();
    if (night) {
        RenderSettings::SetSkyColors(vec4(0.02f, 0.03f, 0.08f, 1), vec4(0.1f, 0.12f, 0.2f, 1));
        s.ambientLight = vec4(0.25f, 0.28f, 0.4f, 1);
        s.fogColor = vec4(0.08f, 0.1f, 0.16f, 1);
        s.fogStartDistance = 40;
        s.fogEndDistance = 260;
    } else {
        // The settings are shared and outlive a scene, so day replaces them whole; otherwise the
        // ambient light and fog of an earlier night build would remain.
        s = RenderSettings::Values();
    }
    auto& sun = world.CreateObject("Sun").AddComponent<engine::DirectionalLight>();
    sun.GetTransform().SetEulerAngles({50, -30, 0});
    sun.color = night ? vec4(0.35f, 0.4f, 0.6f, 1) : vec4(1.0f, 0.96f, 0.88f, 1);
    sun.intensity = night ? 0.3f : 0.9f;
}

// Lays the segments from z = -40 to 320 and lets them leapfrog the rider, so ten of them make an
// endless road. Props are children of their segment and move with it, which repeats the same
// roadside every 400 m.
void Road(engine::World& world, engine::SceneObject& rider) {
    auto road = RoadSegment();
    auto tree = Tree(), house = House();
    auto white = std::make_shared<engine::Material>("vertex colours");
    for (int i = 0; i < kSegments; ++i) {
        engine::SceneObject& seg = world.CreateObject("Road");
        seg.GetTransform().SetPosition({0, 0, (i - 1) * kSegmentLength});
        seg.AddComponent<engine::MeshRenderer>(road, white);
        auto& mover = seg.AddComponent<DemoMover>();
        mover.speed = 0;
        mover.leader = &rider;
        mover.behind = 1.5f * kSegmentLength;
        // The jump is behind + ahead = 60 + 340 = 400 m, exactly ten segments, so a segment lands
        // flush against the one in front. The two factors must keep adding up to kSegments.
        mover.ahead = (kSegments - 1.5f) * kSegmentLength;
        for (int p = 0; p < 6; ++p) {
            const float side = p % 2 ? 1.0f : -1.0f;
            const bool isHouse = engine::Random::Range(0.0f, 1.0f) < 0.35f;
            engine::SceneObject& prop = world.CreateObject(isHouse ? "House" : "Tree", &seg);
            // Houses are 8 m wide, so at 16 m from the centre their near wall stands at 12, clear
            // of the shoulder that ends at 9. Trees are slimmer and may stand closer.
            prop.GetTransform().SetLocalPosition(
                {side * engine::Random::Range(isHouse ? 16.0f : 11.0f, 30.0f), 0,
                 engine::Random::Range(-kSegmentLength / 2, kSegmentLength / 2)});
            prop.AddComponent<engine::MeshRenderer>(isHouse ? house : tree, white);
        }
    }
}

// Returns the rider because the road, traffic and bend all follow it. It has no leader of its own
// and so never wraps. At 24 m/s it outruns the cars, which do at most 18, and that keeps them
// falling behind and coming back.
engine::SceneObject& RiderAndCamera(engine::World& world) {
    engine::SceneObject& rider = world.CreateObject("Rider");
    rider.GetTransform().SetPosition({kLanes[2], 0, 0});
    rider.AddComponent<engine::MeshRenderer>(Rider(), std::make_shared<engine::Material>("rider"));
    rider.AddComponent<DemoMover>().speed = 24;
    engine::SceneObject& cam = world.CreateObject("Main Camera", &rider);
    cam.SetTag("MainCamera");
    cam.GetTransform().SetLocalPosition({0, 2.3f, -5.5f});
    cam.GetTransform().SetLocalEulerAngles({9, 0, 0});
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.fieldOfView = 62;
    // A segment that has just wrapped ends about 340 + 20 = 360 m ahead of the rider, within this
    // range, so the road's end is not clipped.
    camera.farClipPlane = 420;
    return rider;
}

void Traffic(engine::World& world, engine::SceneObject& rider, int cars, bool night) {
    const std::array<vec4, 5> paints = {vec4(0.8f, 0.15f, 0.1f, 1), vec4(0.15f, 0.35f, 0.75f, 1),
                                        vec4(0.9f, 0.9f, 0.88f, 1), vec4(0.95f, 0.75f, 0.1f, 1),
                                        vec4(0.2f, 0.22f, 0.25f, 1)};
    std::array<std::shared_ptr<engine::Mesh>, 5> meshes;
    for (size_t i = 0; i < paints.size(); ++i) meshes[i] = Car(paints[i]);
    auto material = std::make_shared<engine::Material>("car");
    for (int i = 0; i < cars; ++i) {
        engine::SceneObject& car = world.CreateObject("Car");
        // Lanes are dealt in turn and z runs from 20 to just under 320. With 40 cars the step is
        // 7.5 m, so neighbours in one lane start 30 m apart. With no cars the loop is skipped and
        // nothing is divided by zero.
        car.GetTransform().SetPosition(
            {kLanes[i % 4], 0, 20.0f + 300.0f * static_cast<float>(i) / static_cast<float>(cars)});
        car.AddComponent<engine::MeshRenderer>(meshes[i % meshes.size()], material);
        auto& mover = car.AddComponent<DemoMover>();
        mover.speed = engine::Random::Range(10.0f, 18.0f);
        mover.leader = &rider;
        for (float x : {-0.65f, 0.65f}) {
            engine::SceneObject& tail = world.CreateObject("Tail", &car);
            tail.GetTransform().SetLocalPosition({x, 0.75f, -2.12f});
            tail.AddComponent<engine::GlowLight>(vec4(1, 0.08f, 0.05f, 1), night ? 1.0f : 0.5f,
                                                 0.35f);
            // Tail glows are lit by day too, at half strength; head glows are added only at night.
            // Forty cars thus carry 80 glows by day and 160 by night.
            if (!night) continue;
            engine::SceneObject& head = world.CreateObject("Head", &car);
            head.GetTransform().SetLocalPosition({x, 0.7f, 2.12f});
            head.AddComponent<engine::GlowLight>(vec4(1, 0.95f, 0.8f, 1), 0.8f, 0.45f);
        }
    }
}

}  // namespace

void DemoScene::Build(engine::World& world) {
    Build(world, Settings());
}

// The rider must exist before the bend, road and traffic, which hold on to it as pivot or leader.
// Road draws its random numbers before Traffic, so another car count leaves the roadside
// unchanged.
void DemoScene::Build(engine::World& world, const Settings& settings) {
    Lighting(world, settings.night);
    engine::SceneObject& rider = RiderAndCamera(world);
    auto& bend = world.CreateObject("World Bend").AddComponent<engine::WorldBendController>();
    bend.SetBendPivot(rider.GetTransform());
    bend.GetObject().AddComponent<DemoBendSwing>().controller = &bend;
    Road(world, rider);
    Traffic(world, rider, settings.cars, settings.night);
}

}  // namespace bench
