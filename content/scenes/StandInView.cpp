/*
 * Builds a plain road view and keeps its camera on the bike. Add creates the sun, the main camera
 * carrying this component, and ten road segments that share one mesh and material. After each
 * frame the component moves the camera to the handler's bike, and the segments' movers have that
 * camera as their leader.
 */
#include "content/scenes/StandInView.h"

#include <memory>

#include "content/DemoMover.h"
#include "content/scenes/GameplayScene.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/core/Krel_GamePlayHandler.h"

namespace content {

namespace {

constexpr float laneWidth = 3.5f;
constexpr float segmentLength = 40.0f;
constexpr int segments = 10;
constexpr glm::vec4 paint{0.95f, 0.95f, 0.9f, 1.0f};

std::shared_ptr<engine::Mesh> RoadSegment() {
    engine::MeshBuilder b;
    b.AddRoadStrip({0, 0, 0}, 4 * laneWidth, segmentLength, 4, 4, {0.23f, 0.24f, 0.26f, 1});
    // The pieces meet edge to edge: the road's half width is 4 * 3.5 / 2 = 7, the shoulder runs
    // from 7 to 9 and the verge from 9 to 49. A change to laneWidth needs these fixed centres
    // changed too.
    for (float side : {-1.0f, 1.0f}) {
        b.AddRoadStrip({side * 8.0f, 0.02f, 0}, 2.0f, segmentLength, 1, 4, {0.55f, 0.53f, 0.5f, 1});
        b.AddRoadStrip({side * 29.0f, -0.05f, 0}, 40.0f, segmentLength, 2, 4,
                       {0.33f, 0.55f, 0.25f, 1});
        b.AddBox({side * 7.05f, 0.03f, 0}, {0.15f, 0.02f, segmentLength}, paint);
    }
    // Dashes start at z -18, -8, 2 and 12. The next segment's first one falls at 40 - 18 = 22, so
    // the spacing of 10 runs on across the joint.
    for (float x : {-laneWidth, 0.0f, laneWidth})
        for (float z = -segmentLength / 2 + 2; z < segmentLength / 2; z += 10)
            b.AddBox({x, 0.03f, z}, {0.15f, 0.02f, 3.0f}, paint);
    return b.Build("stand-in road");
}

}  // namespace

// The scene's world and handler must be set before this call, since both are used unchecked.
void StandInView::Add(GameplaySceneParts& scene) {
    engine::World& world = *scene.world;
    // The render settings are shared, so they are reset to keep an earlier scene's values out of
    // this one.
    engine::RenderSettings::Get() = engine::RenderSettings::Values();
    auto& sun = world.CreateObject("Sun").AddComponent<engine::DirectionalLight>();
    sun.GetTransform().SetEulerAngles({50, -30, 0});

    engine::SceneObject& cam = world.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    auto& camera = cam.AddComponent<engine::Camera>();
    cam.AddComponent<engine::AudioListener>();
    camera.fieldOfView = 62;
    camera.farClipPlane = 420;
    cam.AddComponent<StandInView>();
    scene.handler->mainCamera = engine::Ref<engine::Camera>(camera);

    auto road = RoadSegment();
    auto material = std::make_shared<engine::Material>("road");
    for (int i = 0; i < segments; ++i) {
        engine::SceneObject& seg = world.CreateObject("Road");
        seg.GetTransform().SetPosition({0, 0, (i - 1) * segmentLength});
        seg.AddComponent<engine::MeshRenderer>(road, material);
        auto& mover = seg.AddComponent<DemoMover>();
        mover.speed = 0;
        mover.leader = engine::Ref<engine::SceneObject>(cam);
        mover.behind = 1.5f * segmentLength;
        // The limits, 60 behind and 340 ahead, add up to 400, the length of ten segments; a jump
        // from one to the other keeps the row free of gaps.
        mover.ahead = (segments - 1.5f) * segmentLength;
    }
}

void StandInView::OnAfterFrame() {
    game::Krel_GamePlayHandler* handler = game::Krel_GamePlayHandler::Instance();
    if (!handler || !handler->playerGameobject) return;
    const glm::vec3 bike = handler->playerGameobject->GetTransform().Position();
    // The camera takes 0.6 of the bike's sideways position, so a bike at x 5 has it at x 3, and
    // its height ignores the bike's.
    GetTransform().SetPosition({bike.x * 0.6f + offset.x, offset.y, bike.z + offset.z});
    GetTransform().SetEulerAngles({pitch, 0, 0});
}

}  // namespace content
