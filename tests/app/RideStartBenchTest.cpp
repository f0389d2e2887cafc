#include <gtest/gtest.h>

#include "app/RideStartBench.h"

namespace app {
namespace {

TEST(RideStartBench, OptionsTakeAWholeNumberOfRunsAndNothingElse) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        int runs;
    };
    const Case cases[] = {
        {{}, true, 5},          {{"--runs", "3"}, true, 3},   {{"--runs", "0"}, false, 0},
        {{"--runs"}, false, 0}, {{"--runs", "2x"}, false, 0}, {{"--frames", "3"}, false, 0},
    };
    for (const Case& c : cases) {
        RideStartBench::Options o;
        std::string error;
        EXPECT_EQ(RideStartBench::ParseOptions(c.args, o, error), c.ok) << error;
        if (c.ok) {
            EXPECT_EQ(o.runs, c.runs);
        }
        EXPECT_EQ(error.empty(), c.ok);
    }
}

// Only what frames took beyond the typical one counts as waiting; frames at or under it count
// nothing, whatever their number.
TEST(RideStartBench, AWaitCountsOnlyTheTimeFramesTookBeyondTheTypicalOne) {
    RideStartBench::Wait wait;
    wait.frameMs = {10, 9, 120, 11, 10, 35};
    EXPECT_DOUBLE_EQ(wait.LongestMs(), 120);
    EXPECT_DOUBLE_EQ(wait.StalledMs(20), 100 + 15);
    EXPECT_DOUBLE_EQ(wait.StalledMs(200), 0);
    EXPECT_DOUBLE_EQ(RideStartBench::Wait{}.LongestMs(), 0);
}

}  // namespace
}  // namespace app
