#include "content/scenes/MenuScene.h"

#include "content/audio/SoundManagerSetup.h"
#include "content/scenes/GameplayScene.h"
#include "content/scenes/SceneAdvance.h"
#include "engine/core/World.h"
#include "game/core/ModeEnum.h"

namespace content {

void MenuScene::Build(engine::World& world) {
    SoundManagerSetup::Build(world);
    auto& advance = world.CreateObject("Menu").AddComponent<SceneAdvance>();
    advance.nextBuildIndex = GameplayScene::buildIndex;
    advance.modeForNextRun = static_cast<int>(game::ModeEnum::endless);
    // a new player's first rides are police pursuits
    advance.modeForNewPlayers = static_cast<int>(game::ModeEnum::policePursuit);
}

}  // namespace content
