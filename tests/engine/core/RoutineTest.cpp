// Routines: what each wait waits for, and every way a routine ends.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/testing/LogCapture.h"

namespace engine {
namespace {

// Sixty of these make one second, which is where the counts of 60 and 30 frames below come from. A
// frame is shorter than the 0.02 s physics step, so some frames run no step.
constexpr float kFrame = 1.0f / 60;

// Runs whatever routine a test hands it, and counts what the routines report.
class Host : public Component {
public:
    std::vector<std::string> marks;
    void Mark(std::string m) { marks.push_back(std::move(m)); }
};

class RoutineTest : public ::testing::Test {
protected:
    RoutineTest() : host(world.CreateObject("host").AddComponent<Host>()) {}
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    // frames until `mark` shows, up to `limit`; -1 when it never does
    int FramesUntil(const std::string& mark, int limit = 1000) {
        // The result counts the frames stepped here, including the one that set the mark. All
        // marks are searched, so one left from earlier gives 1; clear the list first when that
        // matters.
        for (int i = 1; i <= limit; ++i) {
            world.Step(kFrame);
            for (const auto& m : host.marks)
                if (m == mark) return i;
        }
        return -1;
    }

    // Must stay declared before `host`: members are initialized in this order, and the host is
    // created in the world.
    World world;
    Host& host;
};

// The mark is taken by value so that it lives in the routine's own frame. A reference to the
// caller's temporary string would dangle after the first wait. The host is a reference and has to
// outlive the routine.
Routine WaitThenMark(Host& h, float seconds, bool real, std::string mark) {
    if (real)
        co_await WaitRealSeconds{seconds};
    else
        co_await WaitSeconds{seconds};
    h.Mark(std::move(mark));
}

TEST_F(RoutineTest, ScaledWaitsHaltAtTimeScaleZeroWhileRealWaitsGoOn) {
    host.StartRoutine(WaitThenMark(host, 1.0f, false, "scaled"));
    host.StartRoutine(WaitThenMark(host, 1.0f, true, "real"));
    Time::SetTimeScale(0);
    EXPECT_EQ(FramesUntil("real"), 60);
    // Ten seconds' worth of halted frames add nothing to the scaled wait, so it still needs its
    // full 60 frames once the scale is 1 again.
    Frames(600);
    EXPECT_EQ(host.marks, (std::vector<std::string>{"real"}));
    Time::SetTimeScale(1);
    EXPECT_EQ(FramesUntil("scaled"), 60);
}

TEST_F(RoutineTest, ScaledWaitsFollowTheTimeScale) {
    host.StartRoutine(WaitThenMark(host, 1.0f, false, "scaled"));
    Time::SetTimeScale(2);
    // Each frame counts double: 30 frames of 2/60 s make the one second asked for.
    EXPECT_EQ(FramesUntil("scaled"), 30);
}

Routine Forever(Host& h) {
    for (;;) {
        co_await NextFrame{};
        h.Mark("tick");
    }
}

// Writes to a vector the caller owns instead of the host's marks, so the ticks can still be
// counted after the host is destroyed.
Routine TickInto(std::vector<int>& ticks) {
    for (int i = 0;; ++i) {
        co_await NextFrame{};
        ticks.push_back(i);
    }
}

// Every way a running routine can be ended from outside, one row each.
struct EndCase {
    // Also used as the test's name suffix, so it must be unique and free of spaces and
    // punctuation.
    const char* name;
    std::function<void(World&, Host&, const RoutineHandle&)> end;
};

class RoutineEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(RoutineEnd, StopsTheRoutineForGood) {
    World world;
    Host& host = world.CreateObject("host").AddComponent<Host>();
    std::vector<int> ticks;  // outside the host, which some rows destroy
    RoutineHandle handle = host.StartRoutine(TickInto(ticks));
    world.Step(kFrame);
    // Makes sure the routine was really running; otherwise a row could pass without having ended
    // anything.
    ASSERT_EQ(ticks.size(), 1u);
    ASSERT_TRUE(handle.IsRunning());
    // Some rows destroy the host, so `host` must not be used below this call. The handle stays
    // usable and reports the end at once, before another frame.
    GetParam().end(world, host, handle);
    EXPECT_FALSE(handle.IsRunning());
    for (int i = 0; i < 5; ++i) world.Step(kFrame);
    EXPECT_EQ(ticks.size(), 1u);
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Routines, RoutineEnd,
    ::testing::Values(
        EndCase{"ByHandle", [](World&, Host& h, const RoutineHandle& r) { h.StopRoutine(r); }},
        EndCase{"StopAll", [](World&, Host& h, const RoutineHandle&) { h.StopAllRoutines(); }},
        // switching the object on again does not bring its routines back
        EndCase{"Deactivated",
                [](World&, Host& h, const RoutineHandle&) {
                    // The routine ends when the object goes off; switching it on again makes sure
                    // the five frames below would show one that had survived.
                    h.GetObject().SetActive(false);
                    h.GetObject().SetActive(true);
                }},
        EndCase{"ParentDeactivated",
                [](World& w, Host& h, const RoutineHandle&) {
                    SceneObject& parent = w.CreateObject("parent");
                    h.GetObject().SetParent(&parent);
                    // The host's own object is not touched: it becomes inactive through its
                    // parent, and that ends the routine as well.
                    parent.SetActive(false);
                }},
        EndCase{"Destroyed",
                [](World& w, Host& h, const RoutineHandle&) { w.Destroy(h.GetObject()); }},
        EndCase{"ComponentDestroyed",
                [](World& w, Host& h, const RoutineHandle&) { w.Destroy(h); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Every switch-off stops the routines started since the one before, not only the first.
TEST_F(RoutineTest, ARoutineStartedAfterAnEarlierSwitchOffStopsAtTheNext) {
    std::vector<int> ticks;
    host.GetObject().SetActive(false);
    host.GetObject().SetActive(true);
    host.StartRoutine(TickInto(ticks));
    Frames(1);
    ASSERT_EQ(ticks.size(), 1u);
    host.GetObject().SetActive(false);
    host.GetObject().SetActive(true);
    Frames(3);
    EXPECT_EQ(ticks.size(), 1u);
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, DisablingTheComponentLeavesItsRoutinesRunning) {
    RoutineHandle handle = host.StartRoutine(Forever(host));
    // Unlike switching the object off, this stops nothing, so three frames give three marks.
    host.SetEnabled(false);
    Frames(3);
    EXPECT_TRUE(handle.IsRunning());
    EXPECT_EQ(host.marks.size(), 3u);
}

// The handle is taken by reference because it is assigned only after StartRoutine returns, when
// the body has already run to its first wait. A copy made at the call would still be empty.
Routine StopsItself(Host& h, RoutineHandle& self) {
    co_await NextFrame{};
    h.StopRoutine(self);
    h.Mark("after stop");  // runs on to its next wait, then ends there
    co_await NextFrame{};
    h.Mark("never");
}

TEST_F(RoutineTest, ARoutineCanStopItself) {
    RoutineHandle self;
    self = host.StartRoutine(StopsItself(host, self));
    Frames(4);
    EXPECT_EQ(host.marks, (std::vector<std::string>{"after stop"}));
    EXPECT_FALSE(self.IsRunning());
}

// With 0 frames the loop is skipped and both marks are made without a wait.
Routine Inner(Host& h, int frames) {
    h.Mark("inner begins");
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    h.Mark("inner ends");
}

Routine Outer(Host& h) {
    h.Mark("outer begins");
    co_await Inner(h, 3);
    h.Mark("outer resumes");
    co_await Inner(h, 0);  // a nested routine that never waits returns at once
    h.Mark("outer ends");
}

TEST_F(RoutineTest, NestedRoutinesRunInsideTheirCaller) {
    RoutineHandle handle = host.StartRoutine(Outer(host));
    // StartRoutine runs the body up to its first wait, through the nested call too, so both marks
    // exist before any frame.
    EXPECT_EQ(host.marks, (std::vector<std::string>{"outer begins", "inner begins"}));
    Frames(2);
    EXPECT_EQ(host.marks.size(), 2u);
    // The third frame ends the inner wait, and everything after it follows in that same frame,
    // because the second Inner never waits.
    Frames(1);
    EXPECT_EQ(host.marks, (std::vector<std::string>{"outer begins", "inner begins", "inner ends",
                                                    "outer resumes", "inner begins", "inner ends",
                                                    "outer ends"}));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, StoppingTheCallerStopsTheNestedRoutine) {
    RoutineHandle handle = host.StartRoutine(Outer(host));
    Frames(1);
    // Only the outer handle exists. Stopping it also drops the inner wait, so "inner ends" never
    // appears.
    host.StopRoutine(handle);
    Frames(5);
    EXPECT_EQ(host.marks, (std::vector<std::string>{"outer begins", "inner begins"}));
}

// The flag is a reference so that the test can change it during the wait; it has to outlive the
// routine.
Routine Until(Host& h, const bool& flag) {
    co_await WaitUntil{[&flag] { return flag; }};
    h.Mark("condition");
}

TEST_F(RoutineTest, WaitUntilChecksEachFrameAndPassesAtOnceWhenAlreadyTrue) {
    bool flag = false;
    host.StartRoutine(Until(host, flag));
    Frames(10);
    EXPECT_TRUE(host.marks.empty());
    flag = true;
    EXPECT_EQ(FramesUntil("condition"), 1);

    host.marks.clear();
    host.StartRoutine(Until(host, flag));  // true already: no frame passes
    EXPECT_EQ(host.marks, (std::vector<std::string>{"condition"}));
}

Routine CountPhysicsSteps(Host& h, int steps) {
    for (int i = 0; i < steps; ++i) {
        co_await NextPhysicsStep{};
        // The frame number in the mark shows which frame each step ran in.
        h.Mark("step " + std::to_string(Time::FrameCount()));
    }
}

TEST_F(RoutineTest, NextPhysicsStepResumesOncePerStepEvenWithSeveralStepsInAFrame) {
    host.StartRoutine(CountPhysicsSteps(host, 4));
    world.Step(0.05f);  // two steps in this frame (0.04 s), 0.01 s carried over
    world.Step(0.03f);  // two more (0.04 s)
    EXPECT_EQ(host.marks, (std::vector<std::string>{"step 1", "step 1", "step 2", "step 2"}));
}

TEST_F(RoutineTest, NextPhysicsStepWaitsWhileTimeIsHalted) {
    host.StartRoutine(CountPhysicsSteps(host, 1));
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_TRUE(host.marks.empty());
    Time::SetTimeScale(1);
    // One frame of 1/60 s is shorter than a 0.02 s step. Two make about 0.033 s, enough for the
    // one step needed.
    Frames(2);
    EXPECT_EQ(host.marks.size(), 1u);
}

TEST_F(RoutineTest, NextFrameNeverResumesInTheFrameItWasAskedIn) {
    struct Starter : Component {
        Host* host = nullptr;
        void OnFrame() override {
            // OnFrame runs before waiting routines are resumed, so a routine started here could be
            // picked up in the same frame. The two checks below show that its first mark comes in
            // frame 3.
            if (Time::FrameCount() == 2) StartRoutine(Forever(*host));
        }
    };
    world.CreateObject("starter").AddComponent<Starter>().host = &host;
    Frames(2);
    EXPECT_TRUE(host.marks.empty());
    Frames(1);
    EXPECT_EQ(host.marks.size(), 1u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefusedWithALogLine) {
    LogCapture log;
    host.GetObject().SetActive(false);
    RoutineHandle handle = host.StartRoutine(Forever(host));
    const std::vector<std::string> lines = log.Texts();
    EXPECT_FALSE(handle.IsRunning());
    // Stops the test here if the log is empty, since the next line reads the first entry.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("'host'"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace engine
