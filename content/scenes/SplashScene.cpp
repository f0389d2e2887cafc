#include "content/scenes/SplashScene.h"

#include "content/audio/SoundManagerSetup.h"
#include "content/scenes/MenuScene.h"
#include "content/scenes/SceneAdvance.h"
#include "engine/core/World.h"
#include "game/core/GameConstants.h"
#include "game/core/PrefsManager.h"

namespace content {

void SplashScene::Build(engine::World& world) {
    SoundManagerSetup::Build(world);
    engine::SceneObject& root = world.CreateObject("Splash");
    root.AddComponent<game::PrefsManager>();
    root.AddComponent<game::GameConstants>();
    root.AddComponent<SceneAdvance>().nextBuildIndex = MenuScene::buildIndex;
}

}  // namespace content
