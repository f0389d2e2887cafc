/*
 * Builds the gameplay scene's world objects and connects them by reference, each step reading and
 * filling the shared GameplaySceneParts. The handler must exist before AddCameras, and the
 * registry before AddRoad and AddCurves. AddCameras has to run before AddWeather, which takes the
 * camera from the handler and makes no rain without it. Within AddRoad the order in which objects
 * are made matters, because the components there start one after another and read what the one
 * before has set.
 */
#include "content/world/WorldScene.h"

#include <memory>
#include <string>

#include "content/scenes/GameplayScene.h"
#include "content/scenes/SceneOptions.h"
#include "content/world/PatchTemplates.h"
#include "content/world/PursuitRoadStart.h"
#include "content/world/RoadBehindStart.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WorldBendController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/UiFactory.h"
#include "game/core/LevelManager.h"
#include "game/core/ReferencesManager.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/rider/CameraCrashEffect.h"
#include "game/rider/CameraShaker.h"
#include "game/world/EnvironmentManager.h"
#include "game/world/FogBank.h"
#include "game/world/MapCurveController.h"
#include "game/world/RainFall.h"
#include "game/world/WeatherManager.h"

namespace content {

namespace {

using Type = game::EnvironmentPatchType;

// The rain streaks move in the world around the camera, so they hang under no moving object.
engine::SceneObject& Rain(engine::World& world, engine::SceneObject& camera) {
    // The renderer is given a glowing material but no mesh here. The object is made inactive, and
    // AddWeather hands it to the weather manager.
    engine::SceneObject& o = world.CreateObject("RainEffect");
    auto material = std::make_shared<engine::Material>("rain");
    material->SetGlow(true);
    o.AddComponent<engine::MeshRenderer>(nullptr, std::move(material));
    o.AddComponent<game::RainFall>().follow = engine::Ref<engine::SceneObject>(camera);
    o.SetActive(false);
    return o;
}

engine::SceneObject& Fog(engine::World& world) {
    engine::SceneObject& o = world.CreateObject("FogEffect");
    o.AddComponent<game::FogBank>();
    o.SetActive(false);
    return o;
}

}  // namespace

void WorldScene::AddCameras(GameplaySceneParts& scene) {
    engine::World& world = *scene.world;
    // The render settings are one shared object, so they are put back to their defaults first;
    // otherwise values set by an earlier scene would carry over into this one.
    engine::RenderSettings::Get() = engine::RenderSettings::Values();
    auto& sun = world.CreateObject("Sun").AddComponent<engine::DirectionalLight>();
    sun.GetTransform().SetEulerAngles({50, -30, 0});

    // Three nested objects, so that the chase movement, the shake and the crash tumble each change
    // a transform of their own and add up, instead of overwriting one another.
    engine::SceneObject& rig = world.CreateObject("CameraRig");
    engine::SceneObject& shakerObject = world.CreateObject("CameraShaker", &rig);
    auto& shaker = shakerObject.AddComponent<game::CameraShaker>();
    engine::SceneObject& cam = world.CreateObject("Main Camera", &shakerObject);
    cam.SetTag("MainCamera");
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.farClipPlane = 420;
    cam.AddComponent<engine::AudioListener>();
    auto& crash = cam.AddComponent<game::CameraCrashEffect>();
    // AddWeather reads this reference back to find the object the rain follows.
    scene.handler->mainCamera = engine::Ref<engine::Camera>(camera);
    scene.handler->cameraShaker = engine::Ref<game::CameraShaker>(shaker);
    scene.handler->cameraCrashEffect = engine::Ref<game::CameraCrashEffect>(crash);
}

void WorldScene::AddRoad(GameplaySceneParts& scene) {
    engine::World& world = *scene.world;
    // made before the road streaming: its opening is laid first, then the streamed road starts
    // where the opening ends
    engine::SceneObject& levelObject = world.CreateObject("LevelManager");
    auto& levels = levelObject.AddComponent<game::LevelManager>();
    levels.infiniteLevels = InfiniteLevels();
    // The level manager gets four kinds only. The village entry in InfiniteLevels has no template
    // here, which is why such a run has no laid opening and begins on the streamed road.
    levels.greenEnvPatchPrefab = PatchTemplates::Of(Type::green);
    levels.desertEnvPatchPrefab = PatchTemplates::Of(Type::desert);
    levels.bridgePatchPrefab = PatchTemplates::Of(Type::bridge);
    levels.tunnelPatchPrefab = PatchTemplates::Of(Type::tunnel);
    // Lengths are handed over apart from the templates, so each must be asked for the same kind as
    // its template: a mismatch would leave gaps or overlaps where patches meet.
    levels.greenPatchLength = PatchTemplates::LengthOf(Type::green);
    levels.desertPatchLength = PatchTemplates::LengthOf(Type::desert);
    levels.bridgePatchLength = PatchTemplates::LengthOf(Type::bridge);
    levels.tunnelPatchLength = PatchTemplates::LengthOf(Type::tunnel);
    // Added before the environment manager is made, so that it starts between the two managers:
    // the opening is laid by then, and the streaming has not yet read its start position and first
    // kind.
    auto& join = levelObject.AddComponent<PursuitRoadStart>();

    auto& env = world.CreateObject("EnvironmentManager").AddComponent<game::EnvironmentManager>();
    env.greenPrefab = PatchTemplates::Of(Type::green);
    env.desertPrefab = PatchTemplates::Of(Type::desert);
    env.cityDowntownPrefab = PatchTemplates::Of(Type::cityDowntown);
    env.cityResidentialPrefab = PatchTemplates::Of(Type::cityResidential);
    env.villagePrefab = PatchTemplates::Of(Type::village);
    env.tunnelPrefab = PatchTemplates::Of(Type::tunnel);
    env.bridgePrefab = PatchTemplates::Of(Type::bridge);
    scene.registry->environmentManager = engine::Ref<game::EnvironmentManager>(env);
    // Filled in only now because the environment manager did not exist when the component was
    // added. Both must be set before the first start, or the join logs an error and the streamed
    // road stays at z = 0.
    join.levels = engine::Ref<game::LevelManager>(levels);
    join.road = engine::Ref<game::EnvironmentManager>(env);
    // made after the streaming, so that it starts once the first kind is chosen
    world.CreateObject("RoadBehindStart").AddComponent<RoadBehindStart>().road =
        engine::Ref<game::EnvironmentManager>(env);
}

// Built on the first call and kept for the rest of the program, so the returned reference stays
// valid. Repeating an entry is how a kind gets more weight: green holds two of the four places.
const std::vector<game::InfiniteLevel>& WorldScene::InfiniteLevels() {
    // two green openings for every desert one; a village level opens on the streamed road
    static const std::vector<game::InfiniteLevel> levels{
        {.firstEnvPatch = Type::green},
        {.firstEnvPatch = Type::desert},
        {.firstEnvPatch = Type::green},
        {.firstEnvPatch = Type::village},
    };
    return levels;
}

void WorldScene::AddCurves(GameplaySceneParts& scene) {
    engine::SceneObject& o = scene.world->CreateObject("WorldBending");
    auto& bend = o.AddComponent<engine::WorldBendController>();
    auto& curves = o.AddComponent<game::MapCurveController>();
    // The curve cycle and the registry are given the same controller, so whoever reaches the bend
    // through the registry acts on the one the cycle drives.
    curves.worldBendingController = engine::Ref<engine::WorldBendController>(bend);
    scene.registry->worldBendingController = engine::Ref<engine::WorldBendController>(bend);
}

void WorldScene::AddWeather(GameplaySceneParts& scene) {
    engine::World& world = *scene.world;
    auto& weather = world.CreateObject("WeatherManager").AddComponent<game::WeatherManager>();
    std::string error;
    weather.weatherSettings = game::WeatherSettings::Load("weathers", error);
    weather.forcedWeather = *SceneOptions::weather;
    weather.forcedEffect = *SceneOptions::weatherEffect;
    // A failed load is reported but does not stop the build; the manager goes on with whatever
    // settings Load returned.
    if (!error.empty()) engine::Log::Error("world", "The weathers could not be read: {}", error);
    // Without a main camera the rain would have nothing to follow, so rainEffect stays unset; the
    // fog needs no camera and is made either way.
    if (scene.handler->mainCamera) {
        engine::SceneObject& cam = scene.handler->mainCamera->GetObject();
        weather.rainEffect = engine::Ref<engine::SceneObject>(Rain(world, cam));
    }
    weather.fogEffect = engine::Ref<engine::SceneObject>(Fog(world));
    // A scene without a HUD gets no headlight button, and the weather manager's reference to it
    // stays empty.
    if (scene.hud) {
        // top right, left of the pause button and clear of the pedals and the wheelie control
        engine::Button& button = engine::UiFactory::CreateButton(
            scene.hud->GetObject(), "HeadlightButton", "LIGHT", {1, 1}, {160, 70}, {-215, -58});
        button.GetObject().AddComponent<engine::KeyShortcut>(engine::Key::L);
        // Starts hidden; the weather manager holds the reference through which it can be shown.
        button.GetObject().SetActive(false);
        weather.headlightButton = engine::Ref<engine::Button>(button);
    }
}

}  // namespace content
