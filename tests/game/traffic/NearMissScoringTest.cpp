/*
 * Checks the sums behind near-miss scoring against worked numbers: the endless bonus for a combo
 * and the four payouts of a run.
 */
#include <gtest/gtest.h>

#include "game/traffic/NearMissScoring.h"

namespace game {
namespace {

// The bonus stops growing at 2000, so combo 45 earns no more than 30; the reported number drops
// the fraction, 133.333 to 133.
TEST(NearMissScoring, EndlessBonusGrowsWithTheCombo) {
    struct Case {
        int combo;
        float bonus;
        int reported;
    } cases[] = {
        {1, 100.0f, 100},    {2, 133.333f, 133},  {3, 200.0f, 200},
        {15, 1000.0f, 1000}, {30, 2000.0f, 2000}, {45, 2000.0f, 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.combo);
        const float b = NearMissScoring::EndlessBonus(c.combo);
        EXPECT_NEAR(b, c.bonus, 1e-3f);
        EXPECT_EQ(static_cast<int>(b), c.reported);
    }
}

TEST(NearMissScoring, PayoutsTruncateTowardsZero) {
    const PayoutMultipliers mp{360, 30, 20, 30};
    // 1.2345 km x 360 = 444.42; 3.99 s x 20 = 79.8; 0.049 s x 30 = 1.47
    const auto p = NearMissScoring::Payouts(1.2345f, 4, 3.99f, 0.049f, mp);
    // Four near misses pay 4 x 30 = 120; 79.8 becomes 79, not 80.
    EXPECT_EQ(p, (std::array<int, 4>{444, 120, 79, 1}));
    EXPECT_EQ(NearMissScoring::Payouts(0, 0, 0, 0, mp), (std::array<int, 4>{0, 0, 0, 0}));
}

}  // namespace
}  // namespace game
