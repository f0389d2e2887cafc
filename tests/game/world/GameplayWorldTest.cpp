// The world in the gameplay scene: the road follows the spawned rider, the chase camera sits
// behind the bike, the weather reaches the flow controller, and a frame stays within the
// triangle budget.

#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "content/scenes/SceneOptions.h"
#include "engine/backends/null/NullRenderBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldBendController.h"
#include "engine/testing/Harness.h"
#include "game/core/Krel_GamePlayHandler.h"
#include "game/core/PrefsManager.h"
#include "game/rider/BikeController.h"
#include "game/rider/CameraFollow.h"
#include "game/world/EnvironmentManager.h"
#include "game/world/WeatherManager.h"

namespace game {
namespace {

TEST(GameplayWorld, TheRoadAndTheCameraFollowTheRider) {
    engine::Harness h({.seed = 3, .registerScenes = content::RegisterScenes});
    PrefsManager::currentMode(1);
    *content::SceneOptions::traffic = false;  // an open road: nothing to crash into
    ASSERT_TRUE(h.LoadScene(2));
    h.StepFrames(2);
    auto* env = h.Find<EnvironmentManager>();
    auto* bike = h.Find<BikeController>();
    auto* handler = Krel_GamePlayHandler::Instance();
    auto* weather = h.Find<WeatherManager>();
    ASSERT_TRUE(env && bike && handler && weather);
    ASSERT_TRUE(weather->currentWeather);
    EXPECT_EQ(handler->weather, weather->currentWeather->weather);
    ASSERT_TRUE(env->player);
    ASSERT_NE(bike->GetComponent<CameraFollow>(), nullptr);
    EXPECT_EQ(env->activePatches.size(), 12u);

    h.PressKey(engine::Key::Up);
    h.StepSeconds(20);
    const float riderZ = bike->GetPosZ();
    EXPECT_GT(riderZ, 200.0f);
    EXPECT_GT(env->activePatches.front().go->GetTransform().Position().z, 0.0f)
        << "recycled behind";
    EXPECT_GT(env->spawnZ, riderZ + 600) << "road far ahead";
    const glm::vec3 cam = handler->mainCamera->GetTransform().Position();
    EXPECT_NEAR(cam.z, riderZ - 5.6f, 1.5f);
    EXPECT_GE(handler->mainCamera->fieldOfView, 60.0f);
    auto* bend = engine::WorldBendController::ActiveOf(h.GetWorld());
    ASSERT_NE(bend, nullptr);
    EXPECT_NE(bend->BendSizes(), glm::vec2(0)) << "12 s into the curve cycle, a bend is on";
    EXPECT_LT(h.GetRender().LastFrame().triangles, 20000u)
        << "the frame budget on a software rasterizer";
}

}  // namespace
}  // namespace game
