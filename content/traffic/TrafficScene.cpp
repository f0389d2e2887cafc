/*
 * Lays four lane markers and a traffic pool into a world. Build names the physics layers first,
 * then fills the pool with the lanes, the camera, the vehicle templates and the starting scatter
 * from the vehicle table. AddToGameplay calls Build for the gameplay scene, then hands the pool to
 * the registry and the crash panel to the canvases.
 */
#include "content/traffic/TrafficScene.h"

#include "content/scenes/GameplayScene.h"
#include "content/scenes/SceneOptions.h"
#include "content/traffic/CrashPanel.h"
#include "content/traffic/TrafficLayers.h"
#include "content/traffic/TrafficVehicles.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "game/core/GameplayCanvasesManager.h"
#include "game/core/Krel_DunewickProperties.h"
#include "game/core/ReferencesManager.h"
#include "game/traffic/Krel_TrafficPooling.h"

namespace content {

game::Krel_TrafficPooling& TrafficScene::Build(engine::World& world, engine::SceneObject* camera) {
    TrafficLayers::Register();
    // The cars' rays and overlaps test the tuning record's mask; it must name the layer the
    // scene puts the cars on.
    const int mask = game::Krel_DunewickProperties::Get().trafficCarsLayer;
    // A mismatch is only logged; the build carries on with the record's mask unchanged.
    if (mask != TrafficLayers::TrafficCarMask())
        engine::Log::Error("traffic",
                           "Krel_DunewickProperties.json field trafficCarsLayer is {}, but the "
                           "traffic cars are on layer mask {}; set the field to {}.",
                           mask, TrafficLayers::TrafficCarMask(), TrafficLayers::TrafficCarMask());
    engine::SceneObject& lanes = world.CreateObject("Lanes");
    engine::SceneObject& poolObject = world.CreateObject("Traffic Pooling");
    auto& pool = poolObject.AddComponent<game::Krel_TrafficPooling>();
    // The pool's lines follow laneX, so index 0 is the lane at x -5.25 and index 3 the one at
    // 5.25.
    for (float x : laneX) {
        engine::SceneObject& marker = world.CreateObject("Lane", &lanes);
        marker.GetTransform().SetPosition({x, laneY, 0.0f});
        pool.lines.emplace_back(&marker);
    }
    pool.mainCamera = camera;
    pool.minBikeGap = spikeBlockCarGap;
    // An option above 0 sets the total number of cars; otherwise each shape keeps its authored
    // count.
    pool.trafficCars = TrafficVehicles::PoolEntries(*SceneOptions::trafficCars);
    const InitialTraffic& initial = TrafficVehicles::Table().initialTraffic;
    pool.initialTrafficCount = initial.count;
    pool.initialTrafficMinDistance = initial.minDistance;
    pool.initialTrafficMaxDistance = initial.maxDistance;
    return pool;
}

void TrafficScene::AddToGameplay(GameplaySceneParts& scene) {
    // the camera is found by its tag when the pool starts, whichever step makes it
    game::Krel_TrafficPooling& pool = Build(*scene.world, nullptr);
    if (scene.registry)
        scene.registry->trafficPoolingManager = engine::Ref<game::Krel_TrafficPooling>(pool);
    game::GameplayCanvasesManager* canvases =
        scene.registry ? scene.registry->gameplayCanvasesManager.Get() : nullptr;
    // Without a registry, a canvases manager or a hud no crash panel is built, but the pool
    // already stands.
    if (scene.hud && canvases) canvases->crashCanvas = &CrashPanel::Build(scene.hud->GetObject());
}

}  // namespace content
