/*
 * Checks the arithmetic of a bike hitting a car by calling TrafficHit directly, with no scene or
 * world. It covers whether a hit is a crash, the speed left after a slow hit, and where the bike
 * is put afterwards.
 */
#include <gtest/gtest.h>

#include "game/rider/TrafficHit.h"

namespace game {
namespace {

// The limit is 60 / 3 = 20 and belongs to the slow side, so 20 is no crash and 20.001 is one.
TEST(TrafficHit, ExactlyAThirdOfTopSpeedIsSlowAnythingFasterCrashes) {
    EXPECT_FALSE(TrafficHit::IsCrash(20.0f, 60.0f));
    EXPECT_TRUE(TrafficHit::IsCrash(20.001f, 60.0f));
    EXPECT_FALSE(TrafficHit::IsCrash(0.0f, 60.0f));
}

TEST(TrafficHit, SlowHitTakesTheCarsSpeedMinusAPenalty) {
    struct Case {
        const char* name;
        float bike;
        float car;
        float left;
    } cases[] = {
        {"bike faster than the car", 25.0f, 20.0f, 16.0f},
        {"bike carried along by a faster car", 10.0f, 30.0f, 14.0f},
        {"never below zero", 40.0f, 5.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const float relative = std::abs(c.bike - c.car);
        // The expected values fit a penalty of 0.4 times the second argument: for 25 against 20
        // that is 0.4 * 10 = 4, leaving 16. In the last case 5 - 28 is held at 0.
        EXPECT_FLOAT_EQ(TrafficHit::SlowHitSpeed(c.car, 2.0f * relative), c.left);
    }
}

TEST(TrafficHit, PushOutPlacesTheBikeJustClearOfTheCar) {
    // car at x 1.75, z 100, 2.5 long to the front, 1 half wide; bike 1 long, 0.4 half wide
    struct Case {
        const char* name;
        glm::vec3 bike;
        BikeHitPosition location;
        glm::vec3 placed;
    } cases[] = {
        {"front half behind the rear: Back",
         {1.5f, 0.3f, 96.0f},
         BikeHitPosition::Back,
         {1.5f, 0.0f, 96.4f}},
        {"right of centre: Right",
         {2.0f, 0.3f, 99.0f},
         BikeHitPosition::Right,
         {3.25f, 0.0f, 99.0f}},
        {"left of centre: Left", {1.0f, 0.0f, 99.0f}, BikeHitPosition::Left, {0.25f, 0.0f, 99.0f}},
        {"exactly on centre counts as Left",
         {1.75f, 0.0f, 99.0f},
         BikeHitPosition::Left,
         {0.25f, 0.0f, 99.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The placements include a gap of 0.1: behind, 100 - 2.5 - 1 - 0.1 = 96.4; to the right,
        // 1.75 + 1 + 0.4 + 0.1 = 3.25.
        const PushOut out = TrafficHit::Resolve({c.bike, 1.0f, 0.4f, 1.75f, 100.0f, 2.5f, 1.0f});
        EXPECT_EQ(out.location, c.location);
        EXPECT_NEAR(out.position.x, c.placed.x, 1e-4f);
        EXPECT_EQ(out.position.y, 0.0f);
        EXPECT_NEAR(out.position.z, c.placed.z, 1e-4f);
    }
}

}  // namespace
}  // namespace game
