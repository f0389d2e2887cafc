#include <gtest/gtest.h>

#include "app/FramePacer.h"

using app::FramePacer;

namespace {

// Runs frames that each take `work[i]` seconds on a clock of our own and returns the waits the
// pacer asks for, so the schedule is checked without the wall clock.
std::vector<double> Waits(int cap, const std::vector<double>& work) {
    FramePacer pacer(cap);
    std::vector<double> waits;
    double now = 100.0;
    for (double w : work) {
        now += w;
        const double wait = pacer.WaitAfterFrame(now);
        waits.push_back(wait);
        now += wait;
    }
    return waits;
}

}  // namespace

TEST(FramePacer, FramesStartOneOverTheCapApart) {
    struct Case {
        const char* name;
        int cap;
        std::vector<double> work, waits;
    } cases[] = {
        {"no cap", 0, {0.001, 0.030}, {0, 0}},
        {"quick frames wait out the rest", 50, {0.005, 0.005, 0.012}, {0.02, 0.015, 0.008}},
        // 30 ms at a 20 ms period: the next frame gets only what is left of its own
        {"a late frame is made up", 50, {0.001, 0.030, 0.001, 0.001}, {0.02, 0, 0.009, 0.019}},
        // a stall of 100 ms starts the schedule again instead of a burst of frames
        {"a stall is forgiven", 50, {0.001, 0.100, 0.001}, {0.02, 0.02, 0.019}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> got = Waits(c.cap, c.work);
        ASSERT_EQ(got.size(), c.waits.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.waits[i], 1e-9) << i;
    }
}

TEST(FramePacer, HoldsTheRateOverManyFrames) {
    // frames of varied length, all quicker than the period: after the first frame's own work,
    // 600 frames take 600 / cap seconds
    FramePacer pacer(60);
    double now = 0;
    for (int i = 0; i < 600; ++i) {
        now += 0.002 + 0.001 * (i % 7);
        now += pacer.WaitAfterFrame(now);
    }
    EXPECT_NEAR(now, 0.002 + 10.0, 1e-6);
}
