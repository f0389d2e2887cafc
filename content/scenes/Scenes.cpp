/*
 * Registers the scene builders by build index and chains the scenes: the splash sets up
 * preferences and constants and advances to index 1, whose own SceneAdvance stores a mode and
 * loads gameplay.
 */
#include "content/scenes/Scenes.h"

#include "content/scenes/GameplayScene.h"
#include "content/scenes/SceneAdvance.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/core/GameConstants.h"
#include "game/core/ModeEnum.h"
#include "game/core/PrefsManager.h"

namespace content {

void RegisterScenes(engine::SceneManager& scenes) {
    scenes.Register(0, "splash", BuildSplashScene);
    scenes.Register(1, "menu", BuildMenuScene);
    scenes.Register(GameplayScene::buildIndex, "gameplay", GameplayScene::Build);
}

void BuildSplashScene(engine::World& world) {
    engine::SceneObject& root = world.CreateObject("Splash");
    root.AddComponent<game::PrefsManager>();
    root.AddComponent<game::GameConstants>();
    root.AddComponent<SceneAdvance>().nextBuildIndex = 1;
}

void BuildMenuScene(engine::World& world) {
    auto& advance = world.CreateObject("Menu").AddComponent<SceneAdvance>();
    advance.nextBuildIndex = GameplayScene::buildIndex;
    // modeForNewPlayers stays empty here, so a new player's first runs are endless too.
    advance.modeForNextRun = static_cast<int>(game::ModeEnum::endless);
}

}  // namespace content
