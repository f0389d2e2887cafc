/*
 * Checks the simulator benchmark from its caller's side: how it reads its command line, and which
 * frames of a ride it leaves out of its timings. The ride test passes a callback that gets the
 * harness and a running count, crashes the bike once and keeps its own tally to hold against the
 * bench's.
 */
#include <gtest/gtest.h>

#include "app/SimBench.h"
#include "engine/testing/Harness.h"
#include "game/rider/BikeController.h"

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

    // The option at fault stands first in each row, so args[0] is what the error must name; the
    // lone --cars lacks its value.
    const std::vector<std::vector<std::string>> bad = {
        {"--cars", "-1"}, {"--frames", "0"}, {"--cars", "40x"}, {"--cars"}, {"--laps", "3"}};
    for (const auto& args : bad) {
        SimBench::Options o;
        error.clear();
        EXPECT_FALSE(SimBench::ParseOptions(args, o, error)) << args[0];
        EXPECT_NE(error.find(args[0]), std::string::npos) << error;
    }
}

TEST(SimBenchRide, ACrashIsRevivedAndNoFrameSpentDownIsTimed) {
    // the bike is crashed 60 frames into the measurement; the bench must take the revive offer
    // and time only frames that start and end with the bike riding
    SimBench::Options options;
    options.cars = 10;
    options.warmup = 240;
    options.frames = 300;
    int stepped = 0, partlyDown = 0;
    bool wasDown = false;
    const SimBench::Measured m = SimBench::Ride(options, [&](engine::Harness& h, int count) {
        stepped = count;
        auto* bike = h.Find<game::BikeController>();
        ASSERT_TRUE(bike);
        if (count == options.warmup + 60) bike->Crash();
        const bool down = bike->GetIfCrashed() || !bike->Enabled();
        // Being down at the previous call counts too, so the frame in which the bike gets up again
        // is tallied as well.
        if (count > options.warmup && (down || wasDown)) ++partlyDown;
        wasDown = down;
    });
    EXPECT_FALSE(m.stuck);
    EXPECT_GE(m.revives, 1);
    EXPECT_EQ(m.micros.size(), 300u);
    EXPECT_GE(m.framesNotTimed, 150) << "the revive waits 2.5 s before the bike rides";
    EXPECT_EQ(m.framesNotTimed, partlyDown) << "a frame spent even partly down went untimed";
    // Untimed frames are made up by extra ones: 240 + 300 + framesNotTimed calls in all.
    EXPECT_EQ(stepped, options.warmup + 300 + m.framesNotTimed);
}

}  // namespace
}  // namespace app
