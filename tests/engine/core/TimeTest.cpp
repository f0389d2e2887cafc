// Frame clocks: the ceiling on long frames, the physics step, the time scale.

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Counts physics steps and keeps the delta time seen inside the last one.
class StepCounter : public Component {
  public:
    int steps = 0;
    float stepDelta = 0;
    void OnPhysicsStep() override {
        ++steps;
        // During a physics step DeltaTime gives the fixed step, 0.02 s, whatever the length of the
        // frame.
        stepDelta = Time::DeltaTime();
    }
};

struct StepCase {
    const char* name;
    float frame;  // s of real time per frame
    int frames;
    float timeScale;
    int steps;  // physics steps expected over the run
};

// Runs one test body over the table of StepCase rows below.
class PhysicsSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(PhysicsSteps, FollowGameTimeInStepsOfTwoHundredthsOfASecond) {
    const StepCase& c = GetParam();
    World world;
    StepCounter& counter = world.CreateObject("counter").AddComponent<StepCounter>();
    // A frame of zero length starts the component without adding game time, so it costs the run no
    // step.
    world.Step(0);  // start it, so every step of the run is counted
    Time::SetTimeScale(c.timeScale);
    for (int i = 0; i < c.frames; ++i) world.Step(c.frame);
    // Game time divided by 0.02 s: 60 frames of 1/60 s make 1 s and 50 steps; at half speed, 0.5 s
    // and 25. At 200 frames a second only every fourth frame has gathered enough for a step.
    EXPECT_EQ(counter.steps, c.steps);
    // With no step run, stepDelta keeps its initial 0.
    if (c.steps > 0) {
        EXPECT_FLOAT_EQ(counter.stepDelta, 0.02f);
    }
}

INSTANTIATE_TEST_SUITE_P(Time, PhysicsSteps,
                         ::testing::Values(StepCase{"SixtyFpsOneSecond", 1.0f / 60, 60, 1, 50},
                                           StepCase{"ThirtyFpsOneSecond", 1.0f / 30, 30, 1, 50},
                                           StepCase{"TwoHundredFpsOneSecond", 1.0f / 200, 200, 1,
                                                    50},
                                           StepCase{"SixtyFpsTenSeconds", 1.0f / 60, 600, 1, 500},
                                           StepCase{"HalfSpeed", 1.0f / 60, 60, 0.5f, 25},
                                           StepCase{"Halted", 1.0f / 60, 60, 0, 0},
                                           // a 1 s hitch counts as 0.1 s: 5 steps, not 50
                                           StepCase{"LongFrameCapped", 1.0f, 1, 1, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Time, ALongFrameCountsAsATenthOfASecondOfGameTime) {
    World world;
    world.Step(2.0f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.1f);
    EXPECT_NEAR(Time::GameTime(), 0.1, 1e-6);
    EXPECT_NEAR(Time::RealTime(), 2.0, 1e-6);  // the real clock is not capped
}

TEST(Time, TimeScaleScalesFrameTimeButNotUnscaledTime) {
    World world;
    Time::SetTimeScale(0.5f);
    world.Step(0.1f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
    // A negative scale is held at 0, so game time can stop but not run backwards.
    Time::SetTimeScale(-3);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    world.Step(0.1f);
    // Still the 0.1 s times 0.5 of the first frame: the second, at scale 0, added nothing, while
    // real time grew by 0.1 s in both.
    EXPECT_NEAR(Time::GameTime(), 0.05, 1e-6);
    EXPECT_NEAR(Time::RealTime(), 0.2, 1e-6);
}

TEST(Time, WithoutAWorldTheClocksReadTheirDefaults) {
    // The defaults are read only when no world is alive, so each earlier test must have destroyed
    // its own.
    ASSERT_EQ(World::CurrentOrNull(), nullptr);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_EQ(Time::FixedDeltaTime(), 0.02f);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::MaximumDeltaTime(), 0.1f);
}

}  // namespace
}  // namespace engine
