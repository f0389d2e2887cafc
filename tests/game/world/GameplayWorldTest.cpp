// The world in the gameplay scene: the road follows the spawned rider, the chase camera sits
// behind the bike, the weather reaches the flow controller, a frame stays within the triangle
// budget, and the rider's volume reports the patch markers it rides through.

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "content/Scenes.h"
#include "content/scenes/SceneOptions.h"
#include "engine/backends/null/NullRenderBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldBendController.h"
#include "engine/testing/Harness.h"
#include "game/core/PrefsManager.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/rider/BikeController.h"
#include "game/rider/CameraFollow.h"
#include "game/rider/PlayerCollider.h"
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

/// Every road-segment marker the rider's volume reports, for as long as it lives.
struct SegmentLog {
    using Marker = std::pair<bool, EnvironmentPatchType>;  // (start, kind)
    SegmentLog() {
        PlayerCollider::onPlayerEnteredRoadSegmentStartTrigger.Add(this, Record(true));
        PlayerCollider::onPlayerEnteredRoadSegmentEndTrigger.Add(this, Record(false));
    }
    ~SegmentLog() {
        PlayerCollider::onPlayerEnteredRoadSegmentStartTrigger.Remove(this);
        PlayerCollider::onPlayerEnteredRoadSegmentEndTrigger.Remove(this);
    }
    SegmentLog(const SegmentLog&) = delete;
    SegmentLog& operator=(const SegmentLog&) = delete;
    std::function<void(EnvironmentPatchType, float)> Record(bool start) {
        return [this, start](EnvironmentPatchType type, float length) {
            markers.emplace_back(start, type);
            lengths.push_back(length);
        };
    }
    std::vector<Marker> markers;
    std::vector<float> lengths;
};

TEST(GameplayWorld, RidingIntoTheSecondPatchTellsEachMarkerPassedWithItsPatch) {
    engine::Harness h({.seed = 3, .registerScenes = content::RegisterScenes});
    PrefsManager::currentMode(1);
    *content::SceneOptions::traffic = false;
    SegmentLog log;
    ASSERT_TRUE(h.LoadScene(2));
    h.StepFrames(2);
    auto* env = h.Find<EnvironmentManager>();
    auto* bike = h.Find<BikeController>();
    ASSERT_TRUE(env && bike);
    const EnvironmentPatchType kind = env->currentCycleType;
    h.PressKey(engine::Key::Up);
    ASSERT_TRUE(h.StepUntil([&] { return bike->GetPosZ() > 105.0f; }, 60 * 30));
    // the bike starts on the first patch's start marker, rides to its end and into the second
    using Marker = SegmentLog::Marker;
    EXPECT_EQ(log.markers, (std::vector<Marker>{{true, kind}, {false, kind}, {true, kind}}));
    EXPECT_EQ(log.lengths, (std::vector<float>{100.0f, 100.0f, 100.0f}));
}

}  // namespace
}  // namespace game
