/*
 * Checks that the start-up benchmark's option parser names the option it refuses, and that its
 * summary gives the right median, least and greatest of a list of times.
 */
#include <gtest/gtest.h>

#include "app/StartupBench.h"

namespace app {
namespace {

TEST(StartupBenchOptions, ReadsTheRunsAndRejectsBadValuesNamingTheOption) {
    StartupBench::Options options;
    std::string error;
    ASSERT_TRUE(StartupBench::ParseOptions({"--runs", "3"}, options, error)) << error;
    EXPECT_EQ(options.runs, 3);

    const std::vector<std::vector<std::string>> bad = {
        {"--runs", "0"}, {"--runs", "3x"}, {"--runs"}, {"--cold"}};
    for (const auto& args : bad) {
        StartupBench::Options o;
        // Cleared so that a message left by the row before cannot satisfy the check below.
        error.clear();
        EXPECT_FALSE(StartupBench::ParseOptions(args, o, error)) << args[0];
        EXPECT_NE(error.find(args[0]), std::string::npos) << error;
    }
}

TEST(StartupBenchFigures, TheMedianOfAnOddOrEvenCountAndTheExtremes) {
    // The times need not come sorted. With an even count the median is the mean of the middle two:
    // 160, 170, 190, 400 gives (170 + 190) / 2 = 180.
    const struct {
        std::vector<double> ms;
        double median, least, most;
    } cases[] = {
        {{300}, 300, 300, 300},
        {{250, 120, 180}, 180, 120, 250},
        {{190, 170, 400, 160}, 180, 160, 400},
    };
    for (const auto& c : cases) {
        const StartupBench::Figures f = StartupBench::Summarise(c.ms);
        EXPECT_DOUBLE_EQ(f.medianMs, c.median);
        EXPECT_DOUBLE_EQ(f.minMs, c.least);
        EXPECT_DOUBLE_EQ(f.maxMs, c.most);
    }
}

}  // namespace
}  // namespace app
