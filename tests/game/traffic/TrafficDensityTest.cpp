/*
 * Pins down the arithmetic that turns the traffic gap difficulty into same-lane spacing, a spawn
 * window and a spike chance, plus the range and facing tests the pool relies on. The functions are
 * called statically with plain numbers, so no world or fixture is needed and the tests share no
 * state.
 */
#include <gtest/gtest.h>

#include "game/traffic/TrafficDensity.h"

namespace game {
namespace {

struct DensityCase {
    const char* name;
    float gap;
    float spacing;
    float minZ;
    float maxZ;
    float spikeChance;  // with spikeChanceAtMax 0.35
};

// The expected spacings fit a straight blend from 35 down to the given minimum: at gap 0.5 with
// minimum 12 that is (35 + 12) / 2 = 23.5. Spacing and window hold the gap to 0..1, while the
// spike chance is the bare product, 3 * 0.35 = 1.05, so it can leave the range of a probability.
TEST(TrafficDensity, SpacingWindowAndSpikeChanceFollowTheGap) {
    const DensityCase cases[] = {
        {"sparse", 0.0f, 35.0f, 260.0f, 360.0f, 0.0f},
        {"start value", 0.5f, 23.5f, 200.0f, 290.0f, 0.175f},
        {"densest", 1.0f, 12.0f, 140.0f, 220.0f, 0.35f},
        {"beyond densest: only the spike chance keeps growing", 3.0f, 12.0f, 140.0f, 220.0f, 1.05f},
        {"negative clamps to sparse, spike chance unclamped", -1.0f, 35.0f, 260.0f, 360.0f, -0.35f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(TrafficDensity::SameLaneSpacing(c.gap, 12.0f), c.spacing);
        const SpawnWindow w = TrafficDensity::Window(c.gap);
        EXPECT_FLOAT_EQ(w.minZ, c.minZ);
        EXPECT_FLOAT_EQ(w.maxZ, c.maxZ);
        EXPECT_FLOAT_EQ(TrafficDensity::SpikeChance(c.gap, 0.35f), c.spikeChance);
    }
}

TEST(TrafficDensity, SpacingNeverFallsBelowTheAbsoluteMinimum) {
    // a minimum above 35 turns the blend around; the max keeps it as the floor
    EXPECT_FLOAT_EQ(TrafficDensity::SameLaneSpacing(0.0f, 40.0f), 40.0f);
    EXPECT_FLOAT_EQ(TrafficDensity::SameLaneSpacing(1.0f, 40.0f), 40.0f);
}

// A car at exactly either limit stays: 1100 - 1000 = 100 is not beyond 100.
TEST(TrafficDensity, RecyclingRangeIsStrictAtBothEnds) {
    struct Case {
        const char* name;
        float cameraZ;
        float carZ;
        bool out;
    } cases[] = {
        {"exactly 100 behind stays", 1100.0f, 1000.0f, false},
        {"100.001 behind is recycled", 100.001f, 0.0f, true},
        {"exactly 300 ahead stays", 0.0f, 300.0f, false},
        {"just over 300 ahead is recycled", 0.0f, 300.01f, true},
        {"beside the camera stays", 50.0f, 50.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TrafficDensity::IsOutOfRange(c.cameraZ, c.carZ, 100.0f, 300.0f), c.out);
    }
}

TEST(TrafficDensity, TwoWayTrafficOncomingOnTheLeftHalfIncludingZero) {
    EXPECT_TRUE(TrafficDensity::FacesOncoming(true, -5.25f));
    EXPECT_TRUE(TrafficDensity::FacesOncoming(true, 0.0f));
    EXPECT_FALSE(TrafficDensity::FacesOncoming(true, 1.75f));
    EXPECT_FALSE(TrafficDensity::FacesOncoming(false, -5.25f));
}

}  // namespace
}  // namespace game
