#include "content/world/WorldScene.h"

#include <memory>
#include <string>

#include "content/scenes/GameplayScene.h"
#include "content/scenes/SceneOptions.h"
#include "content/world/PatchTemplates.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WorldBendController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "game/core/LevelManager.h"
#include "game/core/ReferencesManager.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/rider/CameraCrashEffect.h"
#include "game/rider/CameraShaker.h"
#include "game/world/EnvironmentManager.h"
#include "game/world/MapCurveController.h"
#include "game/world/WeatherManager.h"

namespace content {

namespace {

using Type = game::EnvironmentPatchType;

std::shared_ptr<engine::Mesh> RainMesh() {
    engine::MeshBuilder b;
    for (int i = 0; i < 160; ++i) {
        const float x = static_cast<float>((i * 37) % 41) - 20.0f;
        const float y = static_cast<float>((i * 17) % 13) * 0.8f - 2.0f;
        const float z = static_cast<float>((i * 29) % 31) + 2.0f;
        b.AddBox({x * 0.6f, y, z}, {0.02f, 0.9f, 0.02f}, {0.7f, 0.75f, 0.85f, 1});
    }
    return b.Build("rain");
}

std::shared_ptr<engine::Mesh> FogMesh() {
    engine::MeshBuilder b;
    for (int i = 0; i < 6; ++i)
        b.AddQuad({-30, -3, 8.0f + i * 6}, {-30, 6, 8.0f + i * 6}, {30, 6, 8.0f + i * 6},
                  {30, -3, 8.0f + i * 6}, {0.12f, 0.12f, 0.13f, 1});
    return b.Build("fog banks");
}

engine::SceneObject& Effect(engine::SceneObject& camera, const char* name,
                            std::shared_ptr<engine::Mesh> mesh) {
    engine::SceneObject& o = camera.GetWorld().CreateObject(name, &camera);
    auto material = std::make_shared<engine::Material>(name);
    material->SetGlow(true);
    o.AddComponent<engine::MeshRenderer>(std::move(mesh), material);
    o.SetActive(false);
    return o;
}

}  // namespace

void WorldScene::AddCameras(GameplaySceneParts& scene) {
    engine::World& world = *scene.world;
    engine::RenderSettings::Get() = engine::RenderSettings::Values();
    auto& sun = world.CreateObject("Sun").AddComponent<engine::DirectionalLight>();
    sun.GetTransform().SetEulerAngles({50, -30, 0});

    engine::SceneObject& rig = world.CreateObject("CameraRig");
    engine::SceneObject& shakerObject = world.CreateObject("CameraShaker", &rig);
    auto& shaker = shakerObject.AddComponent<game::CameraShaker>();
    engine::SceneObject& cam = world.CreateObject("Main Camera", &shakerObject);
    cam.SetTag("MainCamera");
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.farClipPlane = 420;
    cam.AddComponent<engine::AudioListener>();
    auto& crash = cam.AddComponent<game::CameraCrashEffect>();
    scene.handler->mainCamera = engine::Ref<engine::Camera>(camera);
    scene.handler->cameraShaker = engine::Ref<game::CameraShaker>(shaker);
    scene.handler->cameraCrashEffect = engine::Ref<game::CameraCrashEffect>(crash);
}

void WorldScene::AddRoad(GameplaySceneParts& scene) {
    engine::World& world = *scene.world;
    auto& env = world.CreateObject("EnvironmentManager").AddComponent<game::EnvironmentManager>();
    env.greenPrefab = PatchTemplates::Of(Type::green);
    env.desertPrefab = PatchTemplates::Of(Type::desert);
    env.cityDowntownPrefab = PatchTemplates::Of(Type::cityDowntown);
    env.cityResidentialPrefab = PatchTemplates::Of(Type::cityResidential);
    env.villagePrefab = PatchTemplates::Of(Type::village);
    env.tunnelPrefab = PatchTemplates::Of(Type::tunnel);
    env.bridgePrefab = PatchTemplates::Of(Type::bridge);
    scene.registry->environmentManager = engine::Ref<game::EnvironmentManager>(env);

    // The opening patches would lie over the streamed road, so this scene lists no pursuit
    // levels: the level manager keeps its pool and lays nothing.
    auto& levels = world.CreateObject("LevelManager").AddComponent<game::LevelManager>();
    levels.greenEnvPatchPrefab = PatchTemplates::Of(Type::green);
    levels.desertEnvPatchPrefab = PatchTemplates::Of(Type::desert);
    levels.bridgePatchPrefab = PatchTemplates::Of(Type::bridge);
    levels.tunnelPatchPrefab = PatchTemplates::Of(Type::tunnel);
}

void WorldScene::AddCurves(GameplaySceneParts& scene) {
    engine::SceneObject& o = scene.world->CreateObject("WorldBending");
    auto& bend = o.AddComponent<engine::WorldBendController>();
    auto& curves = o.AddComponent<game::MapCurveController>();
    curves.worldBendingController = engine::Ref<engine::WorldBendController>(bend);
    scene.registry->worldBendingController = engine::Ref<engine::WorldBendController>(bend);
}

void WorldScene::AddWeather(GameplaySceneParts& scene) {
    engine::World& world = *scene.world;
    auto& weather = world.CreateObject("WeatherManager").AddComponent<game::WeatherManager>();
    std::string error;
    weather.weatherSettings = game::WeatherSettings::Load("weathers", error);
    weather.forcedWeather = *SceneOptions::weather;
    if (!error.empty()) engine::Log::Error("world", "The weathers could not be read: {}", error);
    if (scene.handler->mainCamera) {
        engine::SceneObject& cam = scene.handler->mainCamera->GetObject();
        weather.rainEffect =
            engine::Ref<engine::SceneObject>(Effect(cam, "RainEffect", RainMesh()));
        weather.fogEffect = engine::Ref<engine::SceneObject>(Effect(cam, "FogEffect", FogMesh()));
    }
    if (scene.hud) {
        // top right, clear of the pedals and the wheelie control on the lower right
        engine::Button& button = engine::UiFactory::CreateButton(
            scene.hud->GetObject(), "HeadlightButton", "LIGHT", {1, 1}, {160, 70}, {-110, -60});
        button.GetObject().SetActive(false);
        weather.headlightButton = engine::Ref<engine::Button>(button);
    }
}

}  // namespace content
