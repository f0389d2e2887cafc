/*
 * Moves a rider past hand-placed boxes and checks what the player handler makes of it: near
 * misses, combos, running tallies, the payouts on a crash and the removal of a car close behind.
 * The fixture adds the handler to the rider and collects what it announces, while Box furnishes
 * the road and Ride moves the rider a frame at a time. The flow is marked as started in the
 * constructor and has to be marked again after a new run begins.
 */
#include <vector>

#include "TrafficFixture.h"
#include "content/audio/SoundManagerSetup.h"
#include "engine/physics/BoxCollider.h"
#include "engine/storage/Prefs.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/modes/EndlessModeController.h"
#include "game/traffic/Krel_PlayerHandler.h"
#include "tests/game/audio/HeardCues.h"

namespace game::testing {
namespace {

constexpr float scoreSpeed = 20.0f;  // _minimumSpeedForGainScore of the tuning record

class PlayerHandler : public TrafficFixture {
  protected:
    // Pins the two tuning speeds that the tests' numbers lean on: 25 lies above the score speed of
    // 20 but below the high speed of 30, and 31 lies above both.
    PlayerHandler() {
        EXPECT_EQ(Krel_DunewickProperties::Get()._minimumSpeedForGainScore, scoreSpeed);
        EXPECT_EQ(Krel_DunewickProperties::Get()._minimumSpeedForHighSpeed, 30);
        flow->SetGameStarted(true);
        rider->GetTransform().SetPosition({0.0f, 0.5f, 0.0f});
        handler = &rider->AddComponent<Krel_PlayerHandler>();
        Krel_PlayerHandler::OnNearMiss.Add(this, [this](Krel_PlayerHandler&, float points, Side s) {
            shown.push_back(points);
            sides.push_back(s);
        });
    }

    /// A solid traffic-car box beside the road at x, from z0 to z1.
    void Box(float x, float z0, float z1) {
        // The two ends become a centre and a length: 10 and 14 give a box centred at 12 and 4
        // long. The layer alone makes it count as traffic, with no car component. At x 1.5 and 1
        // wide, its near side is 1 from a rider at x 0.
        engine::SceneObject& o = World().CreateObject("Parked");
        o.SetLayer(content::TrafficLayers::trafficCar);
        o.GetTransform().SetPosition({x, 0.7f, 0.5f * (z0 + z1)});
        o.AddComponent<engine::BoxCollider>().SetSize({1.0f, 1.4f, z1 - z0});
    }

    /// Rides straight along +z at `speed` for `seconds`.
    void Ride(float speed, double seconds) {
        // The bike's speed and the transform are set to agree, since the position is moved by
        // hand. The 0.5 rounds to the nearest frame: 30 m at 20.5 takes 87.8 frames, ridden as 88.
        bike->SetSpeedForTest(speed);
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            glm::vec3 p = rider->GetTransform().Position();
            p.z += speed / 60.0f;
            rider->GetTransform().SetPosition(p);
            harness.StepFrames(1);
            TakeEndlessBonus();
        }
    }
    /// What reached the endless controller's bonus this frame, one entry a near miss.
    void TakeEndlessBonus() {
        // bonusScore is a running total, so the step since the last frame is the bonus just paid:
        // totals of 100 and then 233 give entries of 100 and 133.
        const int total = *EndlessModeController::bonusScore;
        if (total != bonusSeen) bonuses.push_back(total - bonusSeen);
        bonusSeen = total;
    }

    Krel_PlayerHandler* handler = nullptr;
    std::vector<float> shown;
    std::vector<Side> sides;
    std::vector<int> bonuses;
    int bonusSeen = 0;
};

TEST_F(PlayerHandler, NearMissNeedsStrictlyMoreThanTheScoreSpeed) {
    struct Case {
        const char* name;
        float speed;
        int nearMisses;
    } cases[] = {{"exactly the score speed", scoreSpeed, 0}, {"just above", scoreSpeed + 0.5f, 1}};
    // Carried from case to case, so that each new box lies ahead of where the rider stopped.
    float z = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = handler->nearMisses;
        const float scoreBefore = handler->score;
        Box(-1.5f, z + 10.0f, z + 14.0f);
        // Covers about 30 m at either speed, well past the box's end at 14.
        Ride(c.speed, 30.0 / c.speed);
        EXPECT_EQ(handler->nearMisses - before, c.nearMisses);
        EXPECT_GT(handler->score, scoreBefore) << "the running score grows from the score speed on";
        z = rider->GetTransform().Position().z;
    }
}

TEST_F(PlayerHandler, TwoCarsWithoutTheRayComingFreeCountOnce) {
    content::SoundManagerSetup::Build(World());
    HeardCues heard;
    Box(-1.5f, 10.0f, 14.0f);
    Box(-1.5f, 14.0f, 18.0f);
    Box(1.5f, 30.0f, 34.0f);
    // 50 m, past all three boxes. The left two touch at z 14, so the ray stays blocked from one to
    // the next and they count as one.
    Ride(25.0f, 2.0);
    EXPECT_EQ(handler->nearMisses, 2);
    EXPECT_EQ(sides, (std::vector<Side>{Side::Left, Side::Right}));
    EXPECT_GT(heard.Count("PlayHorn"), 0) << "a car on the left asks the sound manager for a horn";
}

TEST_F(PlayerHandler, EndlessCombosGrowTheBonusAndRestartAfterTwoSeconds) {
    // three cars 10 m apart at 25 m/s: 0.4 s between near misses; then a gap of 3 s
    for (float z : {10.0f, 20.0f, 30.0f, 110.0f}) Box(-1.5f, z, z + 4.0f);
    // 150 m, past the end of the last box at 114.
    Ride(25.0f, 6.0);
    ASSERT_EQ(handler->nearMisses, 4);
    EXPECT_EQ(shown, (std::vector<float>{100, 133, 200, 100}));
    EXPECT_EQ(bonuses, (std::vector<int>{100, 133, 200, 100}));
    // The longest combo is kept even though the fourth near miss started a new one.
    EXPECT_EQ(handler->maxCombo, 3);
    // endlessScore holds the latest bonus and not a sum; score takes in the untruncated ones, 100
    // + 133.333 + 200 + 100 = 533.333, besides what riding earns.
    EXPECT_NEAR(handler->endlessScore, 100.0f, 1e-4f);
    EXPECT_GT(handler->score, 533.33f);
}

TEST_F(PlayerHandler, OtherModesPayCoinsOrTellTheCareer) {
    struct Case {
        const char* name;
        int mode;
        float shown;
        int coins;
        int careerCalls;
        int coinCalls;
    } cases[] = {{"police pursuit", 0, 7.0f, 7, 0, 1}, {"career", 1, 0.1f, 0, 1, 0}};
    float z = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new run starts stopped, so it is marked as started at once.
        StartRun(static_cast<ModeEnum>(c.mode)).SetGameStarted(true);
        engine::Prefs::SetInt("numOfCoins", 50);
        shown.clear();
        int career = 0, coinEvents = 0;
        // These listeners capture counters that live for one turn of the loop, so they are removed
        // at its end.
        Krel_PlayerHandler::careerModeNearMiss.Add(this, [&] { ++career; });
        Krel_PlayerHandler::onNearMissCoins.Add(this, [&] { ++coinEvents; });
        Box(-1.5f, z + 10.0f, z + 14.0f);
        Ride(25.0f, 1.0);
        EXPECT_EQ(shown, std::vector<float>{c.shown});
        EXPECT_EQ(engine::Prefs::GetInt("numOfCoins"), 50 + c.coins);
        EXPECT_EQ(career, c.careerCalls);
        EXPECT_EQ(coinEvents, c.coinCalls);
        EXPECT_TRUE(bonuses.empty());
        Krel_PlayerHandler::careerModeNearMiss.Remove(this);
        Krel_PlayerHandler::onNearMissCoins.Remove(this);
        z = rider->GetTransform().Position().z;
    }
}

TEST_F(PlayerHandler, RayBehindRemovesAClosingCar) {
    Krel_TrafficPooling& pool = MakePool({-5.25f, -1.75f, 1.75f, 5.25f}, 1);
    Krel_TrafficCar& car = *pool._trafficCars[0];
    car.GetObject().SetActive(true);
    // The body reaches 2.25 ahead of its centre, so -8 puts the front at -5.75, and -6 below puts
    // it at -3.75.
    car.GetTransform().SetPosition({0.0f, laneY, -8.0f});  // body front 5.75 behind the rider
    rider->GetTransform().SetPosition({0.0f, 0.5f, 0.0f});
    harness.StepFrames(1);
    EXPECT_TRUE(car.GetObject().ActiveSelf()) << "out of reach of the 5 m ray";
    car.GetTransform().SetPosition({0.0f, laneY, -6.0f});  // front 3.75 behind
    harness.StepFrames(1);
    EXPECT_FALSE(car.GetObject().ActiveSelf());
}

TEST_F(PlayerHandler, GameOverStopsCountingAndHandsOverTruncatedPayouts) {
    std::vector<std::array<int, 4>> handed;
    // A frame first, so that the flow's own start is over and cannot undo the flag set next.
    harness.StepFrames(1);
    flow->SetGameStarted(true);  // the flow controller starts a run stopped
    Krel_GamePlayHandler::OnPlayerDied.Add(
        this, [&](Krel_PlayerHandler&, const std::array<int, 4>& p) { handed.push_back(p); });
    handler->SetCrashed(false);
    EXPECT_TRUE(handed.empty());
    // Tallies are written directly to give fractions: 444.42, 120, 79.8 and 1.47 before the cut to
    // whole numbers.
    handler->distance = 1.2345f;
    handler->nearMisses = 4;
    handler->highSpeedTotal = 3.99f;
    handler->opposideDirectionTotal = 0.049f;
    handler->SetCrashed(true);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0], (std::array<int, 4>{444, 120, 79, 1}));
    Krel_GamePlayHandler::OnPlayerDied.Remove(this);
    flow->SetGameStarted(true);  // only the crash itself may stop the counting
    Box(-1.5f, 10.0f, 14.0f);
    const float distance = handler->distance;
    Ride(25.0f, 1.0);
    EXPECT_EQ(handler->nearMisses, 4);
    // Compared exactly: the rider moved 25 m past a box, and nothing at all may be added.
    EXPECT_EQ(handler->distance, distance);
}

TEST_F(PlayerHandler, TalliesDistanceHighSpeedAndOncomingTime) {
    flow->trafficModeType = TrafficType::TwoWay;
    // A negative x is the oncoming half of a two-way road.
    rider->GetTransform().SetPosition({-1.75f, 0.5f, 0.0f});
    Ride(31.0f, 2.0);
    // the first counted frame adds the distance from the origin too
    EXPECT_NEAR(
        handler->distance,
        (62.0f + glm::length(glm::vec3(-1.75f, 0.5f, 31.0f / 60))) / 1000.0f - 31.0f / 60 / 1000,
        1e-3f);
    // 120 frames at 31, above the limit of 30, make 2 s; the tolerance allows for about one frame
    // of 1/60 s.
    EXPECT_NEAR(handler->highSpeedTotal, 2.0f, 0.02f);
    EXPECT_NEAR(handler->opposideDirectionTotal, 2.0f, 0.02f);
    // 29 is below 30, so the high-speed stretch ends at 0, while the oncoming stretch runs on from
    // 2 s to 2.5 s.
    Ride(29.0f, 0.5);
    EXPECT_EQ(handler->highSpeedCurrent, 0.0f);
    EXPECT_NEAR(handler->opposideDirectionCurrent, 2.5f, 0.02f) << "half the high speed will do";
}

}  // namespace
}  // namespace game::testing
