/*
 * Puts the run's scene together in code. Each step creates objects in the world, keeps raw
 * pointers to the shared ones in a GameplaySceneParts on Build's stack, and hands Refs to the
 * registry or the flow controller. Later steps dereference what earlier ones stored without a null
 * check, so the order in Build is part of the contract. At the end CheckParts reads the wired
 * references back and logs gaps, and the caller's extra step runs after that.
 */
#include "content/scenes/GameplayScene.h"

#include "content/audio/SoundManagerSetup.h"
#include "content/bikes/BikeCatalog.h"
#include "content/bikes/BikeModels.h"
#include "content/menu/SettingsPanel.h"
#include "content/modes/CareerModeScene.h"
#include "content/modes/EndlessModeScene.h"
#include "content/modes/PoliceModeScene.h"
#include "content/scenes/GameplayOverlay.h"
#include "content/scenes/SceneOptions.h"
#include "content/traffic/TrafficLayers.h"
#include "content/traffic/TrafficScene.h"
#include "content/world/WorldScene.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/core/GameModesManager.h"
#include "game/core/GameplayCanvasesManager.h"
#include "game/core/PlayerBikesHolder.h"
#include "game/core/ReferencesManager.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/rider/MobileInputHandler.h"
#include "game/rider/WheelieInput.h"

namespace content {

void GameplayScene::Build(engine::World& world) {
    Build(world, nullptr);
}

// `scene` is a local, so `addMore` must not keep the reference it is given once it returns. An
// empty function, or the nullptr from the other overload, skips that step.
void GameplayScene::Build(engine::World& world,
                          const std::function<void(GameplaySceneParts&)>& addMore) {
    // Runs whether or not traffic is switched on; only the traffic objects depend on the option.
    TrafficLayers::Register();
    GameplaySceneParts scene;
    scene.world = &world;
    AddSound(scene);
    AddFlow(scene);
    AddSpawnPoint(scene);
    AddBikes(scene);
    AddInput(scene);
    AddModes(scene);
    AddHud(scene);
    GameplayOverlay::Add(scene);
    SettingsPanel::AddToGameplay(scene);
    EndlessModeScene::AddToGameplay(scene);
    CareerModeScene::AddToGameplay(scene);
    PoliceModeScene::AddToGameplay(scene);
    WorldScene::AddCameras(scene);
    WorldScene::AddRoad(scene);
    WorldScene::AddCurves(scene);
    WorldScene::AddWeather(scene);
    // CheckParts reads the same option, so a scene built without traffic is not reported for
    // lacking the pool.
    if (*SceneOptions::traffic) TrafficScene::AddToGameplay(scene);
    // The result is dropped on purpose of flow: a missing part is logged, yet the build finishes
    // and `addMore` still runs.
    CheckParts(scene);
    if (addMore) addMore(scene);
}

// Dereferences the registry and the handler straight away, so it can only be called once AddFlow
// has filled both.
bool GameplayScene::CheckParts(const GameplaySceneParts& scene) {
    const game::ReferencesManager& r = *scene.registry;
    const game::Krel_GamePlayHandler& h = *scene.handler;
    const game::PlayerBikesHolder* bikes = r.playerBikeHolder.Get();
    // Each flag is worked out while the table is built. A part that depends on something else is
    // written as "not needed, or present": with traffic off the pool's row is true, and with no
    // bike holder the prefab row is true as well, so that gap gives one error instead of two. A
    // new required part needs one more row here.
    const struct {
        const char* object;
        const char* part;
        bool present;
    } parts[] = {
        {"ReferencesManager", "gamePlayHandler", static_cast<bool>(r.gamePlayHandler)},
        {"ReferencesManager", "playerBikeHolder", bikes != nullptr},
        {"PlayerBikesHolder", "playerBikesPrefabs", !bikes || !bikes->playerBikesPrefabs.empty()},
        {"ReferencesManager", "gameModesManager", static_cast<bool>(r.gameModesManager)},
        {"ReferencesManager", "gameplayCanvasesManager",
         static_cast<bool>(r.gameplayCanvasesManager)},
        {"ReferencesManager", "inputController", static_cast<bool>(r.inputController)},
        {"ReferencesManager", "environmentManager", static_cast<bool>(r.environmentManager)},
        {"ReferencesManager", "worldBendingController",
         static_cast<bool>(r.worldBendingController)},
        {"ReferencesManager", "startingCountdownManager",
         static_cast<bool>(r.startingCountdownManager)},
        {"ReferencesManager", "pell_Loading", static_cast<bool>(r.pell_Loading)},
        {"ReferencesManager", "trafficPoolingManager",
         !*SceneOptions::traffic || static_cast<bool>(r.trafficPoolingManager)},
        {"GamePlayHandler", "spawnLocation", static_cast<bool>(h.spawnLocation)},
        {"GamePlayHandler", "mainCamera", static_cast<bool>(h.mainCamera)},
        {"GamePlayHandler", "cameraShaker", static_cast<bool>(h.cameraShaker)},
        {"GamePlayHandler", "cameraCrashEffect", static_cast<bool>(h.cameraCrashEffect)},
        {"GamePlayHandler", "distanceCoveredText", static_cast<bool>(h.distanceCoveredText)},
        {"GamePlayHandler", "digitalSpeedText", static_cast<bool>(h.digitalSpeedText)},
    };
    bool complete = true;
    // Goes through the whole table instead of stopping at the first gap, so three missing parts
    // give three errors in one run.
    for (const auto& p : parts) {
        if (p.present) continue;
        engine::Log::Error("scene",
                           "The gameplay scene's {} has no {}; add it in GameplayScene::Build.",
                           p.object, p.part);
        complete = false;
    }
    return complete;
}

void GameplayScene::AddSound(GameplaySceneParts& scene) {
    SoundManagerSetup::AddGameplaySoundtracks(SoundManagerSetup::Build(*scene.world));
}

// Fills scene.registry and scene.handler, which the steps after it write through; moved behind any
// of them, that step would dereference null.
void GameplayScene::AddFlow(GameplaySceneParts& scene) {
    engine::SceneObject& registryObject = scene.world->CreateObject("ReferencesManager");
    scene.registry = &registryObject.AddComponent<game::ReferencesManager>();
    engine::SceneObject& flow = scene.world->CreateObject("GamePlayHandler");
    scene.handler = &flow.AddComponent<game::Krel_GamePlayHandler>();
    scene.registry->gamePlayHandler = engine::Ref<game::Krel_GamePlayHandler>(scene.handler);
}

void GameplayScene::AddSpawnPoint(GameplaySceneParts& scene) {
    scene.spawnPoint = &scene.world->CreateObject("SpawnPoint");
    // The point is 1.75 to the side of x = 0, so the bike does not start on the centre line of the
    // axes.
    scene.spawnPoint->GetTransform().SetPosition({1.75f, 0, 0});
    scene.handler->spawnLocation = engine::Ref<engine::SceneObject>(scene.spawnPoint);
}

void GameplayScene::AddBikes(GameplaySceneParts& scene) {
    auto& holder =
        scene.world->CreateObject("PlayerBikesHolder").AddComponent<game::PlayerBikesHolder>();
    // An empty catalog is not stopped here; CheckParts reports an empty list as a missing part.
    holder.playerBikesPrefabs = BikeModels::BuildAll(BikeCatalog::Bikes());
    scene.registry->playerBikeHolder = engine::Ref<game::PlayerBikesHolder>(holder);
}

void GameplayScene::AddInput(GameplaySceneParts& scene) {
    auto& input =
        scene.world->CreateObject("InputController").AddComponent<game::MobileInputHandler>();
    // Sits on the same object as the input handler, so the two are switched on and off together.
    // Only the handler goes into the registry.
    input.GetObject().AddComponent<game::WheelieInput>();
    scene.registry->inputController = engine::Ref<game::MobileInputHandler>(input);
}

void GameplayScene::AddModes(GameplaySceneParts& scene) {
    engine::SceneObject& root = scene.world->CreateObject("GameModes");
    scene.modes = &root.AddComponent<game::GameModesManager>();
    // Makes a child of the modes object and switches it off at once, so a controller put on it by
    // a later mode step starts out inactive. The lambda captures by reference and is used only
    // inside this function.
    auto makeSlot = [&](const char* name) {
        engine::SceneObject& slot = scene.world->CreateObject(name, &root);
        slot.SetActive(false);
        return engine::Ref<engine::SceneObject>(slot);
    };
    scene.modes->policePursuitModeController = makeSlot("PolicePursuitMode");
    scene.modes->careerModeController = makeSlot("CareerMode");
    scene.modes->endlessModeController = makeSlot("EndlessMode");
    scene.registry->gameModesManager = engine::Ref<game::GameModesManager>(scene.modes);
}

// Must run before GameplayOverlay::Add, which hangs its parts on scene.hud. The texts hold start
// values only; the flow controller gets Refs to them.
void GameplayScene::AddHud(GameplaySceneParts& scene) {
    scene.hud = &engine::UiFactory::CreateCanvas(*scene.world, "GameplayCanvas");
    engine::SceneObject& hud = scene.hud->GetObject();
    // The anchor {0, 1} is the top left corner and the offset leads inwards from it, 170 right and
    // 40 down; the speed text does the same from the bottom right corner with {-170, 50}.
    engine::Text& distance = engine::UiFactory::CreateText(hud, "DistanceCoveredText", "0.00 KM",
                                                           36, {0.0f, 1.0f}, {300, 50}, {170, -40});
    engine::Text& speed = engine::UiFactory::CreateText(hud, "DigitalSpeedText", "0KMH", 48,
                                                        {1.0f, 0.0f}, {300, 60}, {-170, 50});
    scene.handler->distanceCoveredText = engine::Ref<engine::Text>(distance);
    scene.handler->digitalSpeedText = engine::Ref<engine::Text>(speed);
    auto& canvases = hud.AddComponent<game::GameplayCanvasesManager>();
    scene.registry->gameplayCanvasesManager = engine::Ref<game::GameplayCanvasesManager>(canvases);
}

}  // namespace content
