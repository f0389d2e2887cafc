/*
 * Ties each scene's build index and name to its build function, which is passed on here, not
 * called.
 */
#include "content/Scenes.h"

#include "content/scenes/GameplayScene.h"
#include "content/scenes/MenuScene.h"
#include "content/scenes/SplashScene.h"
#include "engine/core/SceneManager.h"

namespace content {

void RegisterScenes(engine::SceneManager& scenes) {
    scenes.Register(SplashScene::buildIndex, "splash", SplashScene::Build);
    scenes.Register(MenuScene::buildIndex, "menu", MenuScene::Build);
    // The lambda narrows Build to a callable taking just the world.
    scenes.Register(GameplayScene::buildIndex, "gameplay",
                    [](engine::World& world) { GameplayScene::Build(world); });
}

}  // namespace content
