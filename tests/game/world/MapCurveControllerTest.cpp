// The curve cycle: straight for 8 s, then bends of 10 s each, every cycle of four holding each
// bend once.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "engine/render/WorldBendController.h"
#include "engine/testing/Harness.h"
#include "game/world/MapCurveController.h"

namespace game {
namespace {

// Drives the curves and the bend they write to in one headless world, both on the same object. The
// tests read the result from the bend component alone, so a change in how the routine runs doesn't
// disturb them, while a change in its timing does.
class MapCurveControllerTest : public ::testing::Test {
  protected:
    MapCurveControllerTest() : h({.seed = 11}) {
        engine::SceneObject& o = h.GetWorld().CreateObject("Curves");
        bend = &o.AddComponent<engine::WorldBendController>();
        curves = &o.AddComponent<MapCurveController>();
        curves->worldBendingController = engine::Ref<engine::WorldBendController>(bend);
    }
    /// Steps to `t` seconds after the first frame.
    void StepTo(double t) {
        // `t` is absolute, counted from the fixture's start, so a time already passed steps
        // nothing. The 1e-9 absorbs the rounding of many added frame steps, which could otherwise
        // cost one frame too many.
        while (elapsed + 1e-9 < t) {
            h.StepFrames(1);
            elapsed += h.FrameStep();
        }
    }
    /// The bend held now, as (axis, sign); (-1, 0) when straight.
    std::pair<int, int> Held() const {
        // A full bend is 30, and the threshold sits just under it to allow for float error. A bend
        // still easing in or out therefore counts as straight.
        if (std::abs(bend->horizontalBendSize) > 29.99f)
            return {0, bend->horizontalBendSize > 0 ? 1 : -1};
        if (std::abs(bend->verticalBendSize) > 29.99f)
            return {1, bend->verticalBendSize > 0 ? 1 : -1};
        return {-1, 0};
    }

    engine::Harness h;
    engine::WorldBendController* bend = nullptr;
    MapCurveController* curves = nullptr;
    double elapsed = 0;
};

TEST_F(MapCurveControllerTest, StraightForEightSecondsThenEveryCycleHoldsEachBendOnce) {
    StepTo(7.9);
    EXPECT_EQ(bend->BendSizes(), glm::vec2(0)) << "straight at the start";
    for (int cycle = 0; cycle < 3; ++cycle) {
        std::set<std::pair<int, int>> seen;
        for (int bendIndex = 0; bendIndex < 4; ++bendIndex) {
            // Cycle 1, bend 2 starts at 8 + 40 + 20 = 68 s, so it is probed at 71, 73 and 77 s.
            const double start = 8 + 40 * cycle + 10 * bendIndex;
            StepTo(start + 3);  // holding
            const auto held = Held();
            ASSERT_NE(held.first, -1) << "a bend is held at " << start + 3;
            seen.insert(held);
            StepTo(start + 5);  // the horizontal return is under way
            if (held.first == 1) {
                EXPECT_FLOAT_EQ(bend->verticalBendSize, 30.0f * held.second)
                    << "a vertical bend waits out the horizontal return";
            }
            StepTo(start + 9);  // the straight interval
            EXPECT_NEAR(bend->horizontalBendSize, 0, 1e-4f);
            EXPECT_NEAR(bend->verticalBendSize, 0, 1e-4f);
        }
        EXPECT_EQ(seen.size(), 4u) << "cycle " << cycle << " holds each bend once";
    }
}

TEST_F(MapCurveControllerTest, StopCurvingFreezesTheBendWhereItIs) {
    // The first bend begins at 8 s. The bounds of 1 and 29 prove it is in motion here, so a freeze
    // can't be confused with a straight road or a held bend.
    StepTo(9);  // half-way into the first bend
    const glm::vec2 mid = bend->BendSizes();
    ASSERT_GT(std::abs(mid.x) + std::abs(mid.y), 1.0f);
    ASSERT_LT(std::abs(mid.x) + std::abs(mid.y), 29.0f);
    curves->StopCurving();
    StepTo(30);
    EXPECT_EQ(bend->BendSizes(), mid);
    EXPECT_FALSE(curves->curveRoutine.IsRunning());

    curves->StartCurving();
    EXPECT_TRUE(curves->curveRoutine.IsRunning());
    // The restart came at 30 s, so its wait lasts until 38 s and 37 s still falls inside it.
    StepTo(37);
    EXPECT_EQ(bend->BendSizes(), mid) << "a new start waits its 8 s again";
}

}  // namespace
}  // namespace game
