#include <gtest/gtest.h>

#include "app/SimBench.h"

namespace app {
namespace {

TEST(SimBenchOptions, ReadsEveryOptionAndRejectsBadValuesNamingTheOption) {
    SimBench::Options options;
    std::string error;
    ASSERT_TRUE(SimBench::ParseOptions({"--cars", "160", "--frames", "50", "--warmup", "0"},
                                       options, error));
    EXPECT_EQ(options.cars, 160);
    EXPECT_EQ(options.frames, 50);
    EXPECT_EQ(options.warmup, 0);

    const std::vector<std::vector<std::string>> bad = {
        {"--cars", "-1"}, {"--frames", "0"}, {"--cars", "40x"}, {"--cars"}, {"--laps", "3"}};
    for (const auto& args : bad) {
        SimBench::Options o;
        error.clear();
        EXPECT_FALSE(SimBench::ParseOptions(args, o, error)) << args[0];
        EXPECT_NE(error.find(args[0]), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace app
