// The world in the gameplay scene: the road follows the spawned rider, the chase camera sits
// behind the bike, the weather reaches the flow controller, a frame stays within the triangle
// budget, and the rider's volume reports the patch markers it rides through.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "content/Scenes.h"
#include "content/scenes/SceneOptions.h"
#include "content/world/PatchTemplates.h"
#include "content/world/RoadBehindStart.h"
#include "engine/backends/null/NullRenderBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderQueue.h"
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

using engine::RenderQueue;

// Rides for twenty seconds in the real gameplay scene and then checks what depends on the rider's
// position. The fixed seed makes the random draws repeat from one execution to the next.
TEST(GameplayWorld, TheRoadAndTheCameraFollowTheRider) {
    engine::Harness h({.seed = 3, .registerScenes = content::RegisterScenes});
    PrefsManager::currentMode(1);
    *content::SceneOptions::traffic = false;  // an open road: nothing to crash into
    // The mode and the scene options are set before the load, so the scene is built with them.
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

    // The key is pressed and not released, so the bike accelerates for the whole twenty seconds.
    h.PressKey(engine::Key::Up);
    h.StepSeconds(20);
    const float riderZ = bike->GetPosZ();
    EXPECT_GT(riderZ, 200.0f);
    EXPECT_GT(env->activePatches.front().go->GetTransform().Position().z, 0.0f)
        << "recycled behind";
    // Twelve patches of at least 100 m, recycled 20 m after their end, leave roughly 1080 m in
    // front, so 600 is a loose lower bound.
    EXPECT_GT(env->spawnZ, riderZ + 600) << "road far ahead";
    const glm::vec3 cam = handler->mainCamera->GetTransform().Position();
    // The camera trails by about 5.6 m; the 1.5 m tolerance leaves room for its following motion.
    EXPECT_NEAR(cam.z, riderZ - 5.6f, 1.5f);
    EXPECT_GE(handler->mainCamera->fieldOfView, 60.0f);
    auto* bend = engine::WorldBendController::ActiveOf(h.GetWorld());
    ASSERT_NE(bend, nullptr);
    EXPECT_NE(bend->BendSizes(), glm::vec2(0)) << "12 s into the curve cycle, a bend is on";
    EXPECT_LT(h.GetRender().LastFrame().triangles, 20000u)
        << "the frame budget on a software rasterizer";
}

TEST(GameplayWorld, RoadLiesBehindTheStartUntilTheRiderIsWellPastIt) {
    for (const int mode : {0, 2}) {  // a police run's opening too
        // A new harness for each mode keeps anything in one run's world from reaching the next.
        engine::Harness h({.seed = 5, .registerScenes = content::RegisterScenes});
        PrefsManager::currentMode(mode);
        *content::SceneOptions::traffic = false;
        ASSERT_TRUE(h.LoadScene(2));
        h.StepFrames(2);
        auto* behind = h.Find<content::RoadBehindStart>();
        auto* env = h.Find<EnvironmentManager>();
        auto* bike = h.Find<BikeController>();
        ASSERT_TRUE(behind && env && bike) << mode;
        // The pointer is kept because Patch() returns null once the rider is past, while the
        // object itself is only switched off and can still be asked for its state.
        const engine::SceneObject* patch = behind->Patch();
        ASSERT_NE(patch, nullptr) << mode;
        EXPECT_TRUE(patch->ActiveInHierarchy());
        // A 100 m patch placed at -100 reaches exactly to 0, where the streamed road begins.
        EXPECT_EQ(patch->GetTransform().Position(), glm::vec3(0, 0, -100)) << "ends at z = 0";
        EXPECT_TRUE(
            patch->Name().starts_with(content::PatchTemplates::Of(env->currentCycleType).name))
            << patch->Name() << ": the scenery the road starts with";
        const glm::vec3 cam =
            Krel_GamePlayHandler::Instance()->mainCamera->GetTransform().Position();
        EXPECT_LT(cam.z, 0.0f) << "the camera looks down onto it at the start";

        h.PressKey(engine::Key::Up);
        // The limit is 1800 frames, thirty seconds, so a bike that never gets there fails the test
        // and does not hang it. The extra frame afterwards lets the patch's owner react to the new
        // position.
        ASSERT_TRUE(h.StepUntil([&] { return bike->GetPosZ() > 25.0f; }, 60 * 30));
        h.StepFrames(1);
        EXPECT_EQ(behind->Patch(), nullptr) << mode;
        EXPECT_FALSE(patch->ActiveInHierarchy()) << "switched off once passed";
    }
}

/// The lamp of this frame as the renderer gets it.
bool HeadlightShines(engine::Harness& h) {
    // Reads the queue's view and not the lamp object, so the answer is that of the last frame
    // stepped; step after a change before asking.
    return h.GetRender().Queue().GetView().spot.on;
}

TEST(GameplayWorld, TheHeadlightAtNightLightsTheRoadAndLAndItsButtonToggleIt) {
    engine::Harness h({.seed = 3, .registerScenes = content::RegisterScenes});
    PrefsManager::currentMode(1);
    *content::SceneOptions::traffic = false;
    *content::SceneOptions::weather = static_cast<int>(Weather::night);
    ASSERT_TRUE(h.LoadScene(2));
    h.StepFrames(2);
    EXPECT_TRUE(HeadlightShines(h));
    // Taken by value, so frames drawn later do not alter what is checked here.
    const RenderQueue::Spot spot = h.GetRender().Queue().GetView().spot;
    EXPECT_GT(spot.direction.z, 0.9f) << "ahead";
    EXPECT_LT(spot.direction.y, 0.0f) << "down onto the road";

    // The entries run in order and each relies on the key state left by the one before. Starting
    // from a lit lamp, the expected states are off, on, off.
    const struct {
        const char* how;
        std::function<void()> toggle;
    } toggles[] = {
        {"L", [&] { h.PressKey(engine::Key::L); }},
        {"L again",
         [&] {
             // The first entry leaves L held down, so it must be released for a frame before a
             // second press can count as new.
             h.ReleaseKey(engine::Key::L);
             h.StepFrames(1);
             h.PressKey(engine::Key::L);
         }},
        {"the button",
         [&] {
             h.ReleaseKey(engine::Key::L);
             EXPECT_TRUE(h.ClickButton("HeadlightButton"));
         }},
    };
    bool on = true;
    for (const auto& t : toggles) {
        t.toggle();
        h.StepFrames(2);
        on = !on;
        EXPECT_EQ(HeadlightShines(h), on) << t.how;
    }
}

TEST(GameplayWorld, ByDayTheHeadlightLightsNothingAndLHasNoButtonToClick) {
    engine::Harness h({.seed = 3, .registerScenes = content::RegisterScenes});
    PrefsManager::currentMode(1);
    *content::SceneOptions::traffic = false;
    *content::SceneOptions::weather = static_cast<int>(Weather::day);
    ASSERT_TRUE(h.LoadScene(2));
    h.StepFrames(2);
    // The lamp object is active by day as well, as the last check shows, so whether light reaches
    // the renderer is decided apart from the object's own switch.
    EXPECT_FALSE(HeadlightShines(h));
    auto* bike = h.Find<BikeController>();
    ASSERT_TRUE(bike && bike->headLight);
    h.PressKey(engine::Key::L);
    h.StepFrames(2);
    EXPECT_TRUE(bike->headLight->ActiveSelf()) << "the key works the night's button only";
}

/// Every road-segment marker the rider's volume reports, for as long as it lives.
struct SegmentLog {
    using Marker = std::pair<bool, EnvironmentPatchType>;  // (start, kind)
    // Both handlers are registered under this object's address, which is also the key for removing
    // them. The events are static and outlive the log, so the destructor has to take the handlers
    // out before the captured pointer goes stale.
    SegmentLog() {
        PlayerCollider::onPlayerEnteredRoadSegmentStartTrigger.Add(this, Record(true));
        PlayerCollider::onPlayerEnteredRoadSegmentEndTrigger.Add(this, Record(false));
    }
    ~SegmentLog() {
        PlayerCollider::onPlayerEnteredRoadSegmentStartTrigger.Remove(this);
        PlayerCollider::onPlayerEnteredRoadSegmentEndTrigger.Remove(this);
    }
    // Copying is ruled out because the handlers hold the address of the one object that registered
    // them.
    SegmentLog(const SegmentLog&) = delete;
    SegmentLog& operator=(const SegmentLog&) = delete;
    // The flag is captured by value at registration, so one handler body serves both events and
    // still tells them apart.
    std::function<void(EnvironmentPatchType, float)> Record(bool start) {
        return [this, start](EnvironmentPatchType type, float length) {
            markers.emplace_back(start, type);
            lengths.push_back(length);
        };
    }
    // Both vectors grow together: entry i of each describes the same marker.
    std::vector<Marker> markers;
    std::vector<float> lengths;
};

TEST(GameplayWorld, RidingIntoTheSecondPatchTellsEachMarkerPassedWithItsPatch) {
    engine::Harness h({.seed = 3, .registerScenes = content::RegisterScenes});
    PrefsManager::currentMode(1);
    *content::SceneOptions::traffic = false;
    // The log exists before the scene is loaded, because the bike touches its first marker right
    // at the start. Being declared after the harness, it is also destroyed before it.
    SegmentLog log;
    ASSERT_TRUE(h.LoadScene(2));
    h.StepFrames(2);
    auto* env = h.Find<EnvironmentManager>();
    auto* bike = h.Find<BikeController>();
    ASSERT_TRUE(env && bike);
    // One kind is enough for all three markers, as the opening road is laid in a single kind.
    const EnvironmentPatchType kind = env->currentCycleType;
    h.PressKey(engine::Key::Up);
    // 105 m lies just past the join at 100, so the second patch's start has been reported but its
    // end at 200 has not: start, end, start.
    ASSERT_TRUE(h.StepUntil([&] { return bike->GetPosZ() > 105.0f; }, 60 * 30));
    // the bike starts on the first patch's start marker, rides to its end and into the second
    using Marker = SegmentLog::Marker;
    EXPECT_EQ(log.markers, (std::vector<Marker>{{true, kind}, {false, kind}, {true, kind}}));
    EXPECT_EQ(log.lengths, (std::vector<float>{100.0f, 100.0f, 100.0f}));
}

}  // namespace
}  // namespace game
