#include "content/Scenes.h"

#include "content/DemoScene.h"
#include "engine/core/SceneManager.h"

namespace content {

void RegisterScenes(engine::SceneManager& scenes) {
    scenes.Register(0, "demo", [](engine::World& world) { DemoScene::Build(world); });
}

}  // namespace content
