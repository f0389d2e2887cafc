// A stalled machine: one frame that lasts 2 s of wall clock. The world must advance by no more
// than the frame-time ceiling, and the bike must not jump through a car or past the road edge.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Scenes.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "game/core/GameEvents.h"
#include "game/core/PrefsManager.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/rider/BikeController.h"
#include "game/traffic/Krel_TrafficCar.h"
#include "game/traffic/Krel_TrafficPooling.h"

namespace {

constexpr float kStall = 2.0f;  // s, the frame of a stalled machine

// An endless run with traffic, ridden at full throttle until the race has started.
class LongFrame : public ::testing::Test {
  protected:
    void SetUp() override {
        game::PrefsManager::MakePrefs();
        engine::Prefs::SetInt("currentMode", 2);
        game::GameEvents::Raised().Add(
            this,
            [this](std::string_view name, game::GameEvents::Fields) { events.emplace_back(name); });
        ASSERT_TRUE(h.LoadScene(2));
        h.PressKey(engine::Key::Up);
        for (int i = 0; i < 600 && !(Handler() && Handler()->gameStarted); ++i) h.StepFrames(1);
        ASSERT_TRUE(Handler() && Handler()->gameStarted);
        h.StepSeconds(3);
        bike = Handler()->bikeController.Get();
        ASSERT_NE(bike, nullptr);
        ASSERT_FALSE(bike->GetIfCrashed());
        events.clear();
    }
    void TearDown() override { game::GameEvents::Raised().Remove(this); }

    static game::Krel_GamePlayHandler* Handler() { return game::Krel_GamePlayHandler::Instance(); }
    engine::World& World() { return h.GetWorld(); }
    bool Saw(const char* name) const {
        for (const std::string& e : events)
            if (e == name) return true;
        return false;
    }

    engine::Harness h{{.seed = 4, .registerScenes = content::RegisterScenes}};
    game::BikeController* bike = nullptr;
    std::vector<std::string> events;
};

}  // namespace

TEST_F(LongFrame, AdvancesTheWorldByNoMoreThanTheCeiling) {
    const float ceiling = World().GetTime().maximumDeltaTime;
    ASSERT_GT(ceiling, 0.0f);
    ASSERT_LT(ceiling, kStall);
    const double gameBefore = World().GetTime().gameTime;
    const uint64_t stepsBefore = World().GetTime().physicsStepCount;
    const float zBefore = bike->GetPosZ();
    const float speed = bike->GetSpeedMs();

    World().Step(kStall);

    const engine::TimeState& time = World().GetTime();
    EXPECT_FLOAT_EQ(time.unscaledDeltaTime, ceiling);
    EXPECT_LE(time.gameTime - gameBefore, ceiling + 1e-6);
    EXPECT_LE(time.physicsStepCount - stepsBefore,
              static_cast<uint64_t>(ceiling / time.fixedDeltaTime) + 1);
    // the bike's own move: at most its speed (it may gain a little) over the ceiling, not 2 s
    EXPECT_LT(bike->GetPosZ() - zBefore, (speed + 5) * ceiling);
    EXPECT_GT(bike->GetPosZ(), zBefore);
}

TEST_F(LongFrame, NeverTunnelsTheBikeThroughACar) {
    game::Krel_TrafficCar* car = nullptr;
    for (const auto& ref : game::Krel_TrafficPooling::Instance()->_trafficCars)
        if (ref && ref->GetObject().ActiveInHierarchy()) {
            car = ref.Get();
            break;
        }
    ASSERT_NE(car, nullptr) << "no car on the road";
    // at top speed, a metre behind a car that was just placed (standing) in the bike's line: two
    // stalled seconds would carry the bike 80 m, far through it
    bike->SetSpeedForTest(bike->GetMaxSpeed());
    const float length = car->settings.frontLength;  // the body reaches about as far behind
    const glm::vec3 p = car->GetObject().GetTransform().Position();
    car->GetObject().GetTransform().SetPosition(
        {bike->GetPosX(), p.y, bike->GetPosZ() + bike->GetFrontLength() + 1 + length});
    car->OnReAligned();
    const float zBefore = bike->GetPosZ();

    for (int i = 0; i < 3 && !Saw("traffic_hit") && !Saw("crash"); ++i) World().Step(kStall);

    EXPECT_TRUE(Saw("traffic_hit") || Saw("crash"))
        << "the bike rode through the car: from z " << zBefore << " to " << bike->GetPosZ()
        << ", the car at " << car->GetPosZ();
}

TEST_F(LongFrame, NeverCarriesTheBikePastTheRoadEdge) {
    bike->SetSpeedForTest(bike->GetMaxSpeed());
    const float edge = bike->settings.rightEnvLimit;
    h.PressKey(engine::Key::Right);
    for (int i = 0; i < 60 && !Saw("edge_hit"); ++i) {
        World().Step(kStall);
        // the barrier a moving bike is held at until the edge check of its next frame
        ASSERT_LE(bike->GetPosition().x, edge + 1) << "stalled frame " << i;
    }
    World().Step(kStall);
    EXPECT_TRUE(Saw("edge_hit")) << "the bike went past the edge it was steered into, to x "
                                 << bike->GetPosition().x;
}
