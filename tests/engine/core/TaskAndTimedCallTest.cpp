// Tasks (real-time delays resumed in the task stage) and timed calls by name (game time).

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/CallName.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60;

// What one wait saw when it resumed. The defaulted comparison lets a test check order, frame,
// outcome and thread in one go.
struct Resumption {
    uint64_t frame;
    bool completed;  // false: cancelled
    std::thread::id thread;
    bool operator==(const Resumption&) const = default;
};

// Holds out by reference across the wait, so the caller's vector must live until the task resumes
// or its world is gone.
Task WaitAndRecord(int ms, CancellationToken token, std::vector<Resumption>& out) {
    const bool completed = co_await Delay{ms, token};
    out.push_back({Time::FrameCount(), completed, std::this_thread::get_id()});
}

TEST(Tasks, DelaysResumeOnTheMainThreadAfterTheirRealTime) {
    World world;
    std::vector<Resumption> out;
    CancellationSource never;
    // Due after 30 frames of 1/60 s. The 0 ms wait is started second but resumes first, in frame
    // 1, so due time decides the order and not the order of starting.
    WaitAndRecord(500, never.Token(), out);
    WaitAndRecord(0, never.Token(), out);
    Time::SetTimeScale(0);  // real time: the time scale does not matter
    // Real time here is the time passed to Step, not the wall clock: the loop takes hardly any
    // time, yet the 500 ms wait ends.
    for (int i = 0; i < 40; ++i) world.Step(kFrame);
    const auto main = std::this_thread::get_id();
    EXPECT_EQ(out, (std::vector<Resumption>{{1, true, main}, {30, true, main}}));
    EXPECT_EQ(world.Tasks().PendingCount(), 0u);
}

TEST(Tasks, CancellingResumesWithFalseAtTheNextTaskStage) {
    World world;
    std::vector<Resumption> out;
    CancellationSource source;
    // Ten seconds are 600 frames, so a resumption within a few steps can only come from the
    // cancel.
    WaitAndRecord(10'000, source.Token(), out);
    world.Step(kFrame);
    source.Cancel();
    // Cancel itself resumes nothing; the task continues inside the next step, where world state
    // may be touched.
    EXPECT_TRUE(out.empty());
    world.Step(kFrame);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].frame, 2u);
    EXPECT_FALSE(out[0].completed);

    // a token cancelled before the wait starts still resumes only in a later frame
    out.clear();
    WaitAndRecord(10'000, source.Token(), out);
    EXPECT_TRUE(out.empty());
    world.Step(kFrame);
    EXPECT_EQ(out.size(), 1u);
}

Task Chain(std::vector<uint64_t>& frames) {
    for (int i = 0; i < 3; ++i) {
        // An empty token cannot be cancelled, so the early return is only a guard.
        const bool waited = co_await Delay{0, {}};
        if (!waited) co_return;
        frames.push_back(Time::FrameCount());
    }
}

TEST(Tasks, ADelayStartedInAContinuationWaitsForALaterFrame) {
    World world;
    std::vector<uint64_t> frames;
    Chain(frames);
    for (int i = 0; i < 5; ++i) world.Step(kFrame);
    // If a zero delay could end in the same task stage that started it, all three would read frame
    // 1, and an endless loop of such waits would never let the frame finish.
    EXPECT_EQ(frames, (std::vector<uint64_t>{1, 2, 3}));
}

TEST(Tasks, AWorldGoingAwayDropsWaitingTasksWithoutResumingThem) {
    std::vector<Resumption> out;
    {
        // The inner scope destroys the world while the wait is pending. The vector lives outside
        // it, so a wrongful resumption would show up.
        World world;
        WaitAndRecord(1000, {}, out);
    }
    EXPECT_TRUE(out.empty());
}

// ---------------------------------------------------------------- timed calls

class TimedCallTest : public ::testing::Test {
  protected:
    TimedCallTest() : host(world.CreateObject("host").AddComponent<Component>()) {}
    // frame numbers on which the named call ran within `frames` frames
    std::vector<int> Run(int frames) {
        // Frames are counted from 1 for each Run, not from the world's start. A call that runs
        // twice in one frame puts that frame in twice.
        std::vector<int> ran;
        for (int i = 1; i <= frames; ++i) {
            const size_t before = calls.size();
            world.Step(kFrame);
            for (size_t k = before; k < calls.size(); ++k) ran.push_back(i);
        }
        return ran;
    }
    std::function<void()> Count() {
        return [this] { calls.push_back(Time::FrameCount()); };
    }

    // Must stay above host, which the constructor binds to a component created in this world.
    World world;
    Component& host;
    std::vector<uint64_t> calls;
};

TEST_F(TimedCallTest, InvokeRunsOnceAfterItsDelayInGameTime) {
    host.Invoke("once", 0.5f, Count());
    EXPECT_TRUE(host.IsInvoking("once"));
    // 0.5 s at 1/60 s a frame is 30 frames.
    EXPECT_EQ(Run(60), (std::vector<int>{30}));
    EXPECT_FALSE(host.IsInvoking("once"));
}

TEST_F(TimedCallTest, InvokeRepeatingRunsAtItsRateUntilCancelled) {
    host.InvokeRepeating("tick", 0.25f, 0.5f, Count());
    // First after 0.25 s, frame 15, then every 0.5 s, 30 frames: 45 and 75. The next, at 105, lies
    // beyond this run.
    EXPECT_EQ(Run(80), (std::vector<int>{15, 45, 75}));
    host.CancelInvoke("tick");
    EXPECT_FALSE(host.IsInvoking("tick"));
    EXPECT_TRUE(Run(60).empty());
}

TEST_F(TimedCallTest, TimedCallsHaltWithGameTime) {
    host.Invoke("once", 0.1f, Count());
    Time::SetTimeScale(0);
    // Two seconds of frames at scale 0 add no game time, so none of the 0.1 s delay is used up.
    EXPECT_TRUE(Run(120).empty());
    Time::SetTimeScale(1);
    // The whole delay is still to come: 0.1 s is 6 frames, counted from the start of this Run.
    EXPECT_EQ(Run(10), (std::vector<int>{6}));
}

TEST_F(TimedCallTest, CancelByNameLeavesOtherNamesAndCancelAllEndsThem) {
    std::vector<std::string> ran;
    host.InvokeRepeating("a", 0, 0.1f, [&] { ran.push_back("a"); });
    host.InvokeRepeating("b", 0, 0.1f, [&] { ran.push_back("b"); });
    host.CancelInvoke("a");
    Run(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"b"}));
    // Without a name it ends every timed call of the component.
    host.CancelInvoke();
    EXPECT_FALSE(host.IsInvoking("b"));
    // Half a second would hold several more runs of b at its 0.1 s rate.
    Run(30);
    EXPECT_EQ(ran.size(), 1u);
}

TEST_F(TimedCallTest, NamesOfAnyLengthCallAndCancelByEveryCharacter) {
    // Two names alike up to their last character, around the length held inline: a name cut
    // short, or compared only as far as the inline room, would cancel its twin too.
    for (size_t length : {size_t{1}, CallName::inlineRoom - 1, CallName::inlineRoom,
                          CallName::inlineRoom + 1, 3 * CallName::inlineRoom}) {
        SCOPED_TRACE(length);
        const std::string kept = std::string(length - 1, 'n') + "a";
        const std::string cancelled = std::string(length - 1, 'n') + "b";
        std::vector<std::string> ran;
        host.Invoke(kept, 0.05f, [&] { ran.push_back("kept"); });
        host.Invoke(cancelled, 0.05f, [&] { ran.push_back("cancelled"); });
        host.CancelInvoke(cancelled);
        EXPECT_TRUE(host.IsInvoking(kept));
        EXPECT_FALSE(host.IsInvoking(cancelled));
        EXPECT_FALSE(host.IsInvoking(kept.substr(0, length - 1))) << "a prefix is another name";
        // The 0.05 s delay is 3 frames, so the kept call has run before ran goes out of scope at
        // the end of this round.
        Run(6);
        EXPECT_EQ(ran, (std::vector<std::string>{"kept"}));
    }
}

TEST_F(TimedCallTest, ACallThatCancelsItselfOrAddsAnotherIsSafe) {
    std::vector<std::string> ran;
    // The period is shorter than a frame, so a call that outlived its own cancel would run again
    // at once. It also adds a call while the list is being worked through.
    host.InvokeRepeating("self", 0, 0.01f, [&] {
        ran.push_back("self");
        host.CancelInvoke("self");
        host.Invoke("next", 0, [&] { ran.push_back("next"); });
    });
    Run(3);
    EXPECT_EQ(ran, (std::vector<std::string>{"self", "next"}));
}

TEST_F(TimedCallTest, CallsLeftAfterOthersAreCancelledKeepTheirOwnTimesAndOrder) {
    // Sweeping out cancelled calls moves the rest down: a time left behind at its old place
    // would run a call on another's schedule.
    std::vector<std::pair<std::string, uint64_t>> ran;
    // Captures the name by value, so each closure keeps its own after note returns.
    auto note = [&](std::string name) {
        return [&ran, name] { ran.emplace_back(name, Time::FrameCount()); };
    };
    host.InvokeRepeating("a", 0.1f, 1.0f, note("a"));
    host.InvokeRepeating("b", 0.2f, 1.0f, note("b"));
    host.Invoke("c", 0.05f, note("c"));
    host.Invoke("d", 0.5f, note("d"));
    host.InvokeRepeating("e", 0.5f, 1.0f, note("e"));
    // Cancelled before its first run, due at 0.1 s, frame 6.
    host.CancelInvoke("a");
    Run(6);  // c runs and goes, a is swept
    // Cancelled after frame 6, ahead of its first run at 0.2 s, frame 12.
    host.CancelInvoke("b");
    Run(54);
    // c is due at 0.05 s, frame 3; d and e share 0.5 s, frame 30, and run in the order they were
    // added. The next e is due at frame 90, past the 60 stepped.
    EXPECT_EQ(ran, (std::vector<std::pair<std::string, uint64_t>>{{"c", 3}, {"d", 30}, {"e", 30}}));
    EXPECT_TRUE(host.IsInvoking("e"));
    EXPECT_FALSE(host.IsInvoking("b"));
}

TEST_F(TimedCallTest, CallsOfADestroyedComponentNeverRun) {
    host.Invoke("late", 0.1f, Count());
    world.Destroy(host.GetObject());
    // The call was due in frame 6, well inside these 30.
    EXPECT_TRUE(Run(30).empty());
}

}  // namespace
}  // namespace engine
