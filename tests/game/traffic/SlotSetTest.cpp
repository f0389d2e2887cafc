/*
 * Checks a resizable set of slot numbers, above all its search for the first member that a second
 * set does not exclude. Both sets are reset to the same size before they are used.
 */
#include <gtest/gtest.h>

#include "game/traffic/SlotSet.h"

namespace game {
namespace {

TEST(SlotSet, FindsTheFirstMemberNotExcludedAcrossWords) {
    SlotSet set;
    SlotSet excluded;
    set.Reset(200);
    excluded.Reset(200);
    for (int slot : {3, 63, 64, 130, 199}) set.Set(slot, true);
    excluded.Set(64, true);
    struct Case {
        int from;
        int first;
    } cases[] = {
        {-5, 3},    {0, 3},    {3, 3},
        {4, 63},    {63, 63},  {64, 130},  // 64 is excluded; the next word is empty
        {131, 199}, {200, -1}, {500, -1},
    };
    // A start below 0 searches from 0, and a start at or past the size of 200 finds nothing, -1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(set.FirstWithout(excluded, c.from), c.first);
    }
    set.Set(3, false);
    EXPECT_EQ(set.FirstWithout(excluded, 0), 63);
    EXPECT_TRUE(set.Has(130));
    EXPECT_FALSE(set.Has(3));
    EXPECT_FALSE(set.Has(-1));
    EXPECT_FALSE(set.Has(200)) << "outside the set";
    set.Reset(10);
    excluded.Reset(10);
    EXPECT_EQ(set.FirstWithout(excluded, 0), -1) << "a reset empties the set";
}

}  // namespace
}  // namespace game
