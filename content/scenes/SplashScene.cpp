#include "content/scenes/SplashScene.h"

#include "content/audio/SoundManagerSetup.h"
#include "content/scenes/GameplayOverlay.h"
#include "content/scenes/GameplayScene.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "game/core/GameConstants.h"
#include "game/core/ModeEnum.h"
#include "game/core/Pell_Loading.h"
#include "game/core/PrefsManager.h"

namespace content {

void SplashScene::Build(engine::World& world) {
    SoundManagerSetup::Build(world);
    engine::SceneObject& root = world.CreateObject("Splash");
    root.AddComponent<game::PrefsManager>();
    root.AddComponent<game::GameConstants>();
    // the first run starts straight from the splash, through the loading panel
    game::PrefsManager::currentMode(static_cast<int>(game::ModeEnum::endless));
    engine::Canvas& canvas = engine::UiFactory::CreateCanvas(world, "SplashCanvas");
    engine::SceneObject& panel = GameplayOverlay::BuildLoadingPanel(canvas.GetObject());
    panel.GetComponent<game::Pell_Loading>()->UpdateParemeters(GameplayScene::buildIndex,
                                                               loadingSpeed, loadingDelay);
    panel.SetActive(true);
}

}  // namespace content
