/*
 * Checks tweens from creation to their end: values, eases, delays, loops, callbacks, sequences,
 * killing and the cost in memory. A tween is made through a static call, then configured through
 * its handle, and it moves only when the harness steps the world. Most tests therefore create
 * tweens, step some seconds and compare the value with one worked out by hand. Steps are frames of
 * 1/60 s, so values in mid-flight are compared with a tolerance, while end values are mostly
 * compared exactly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/support/HeapCounter.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using engine::Ease;
using engine::LoopType;
using engine::Tweens;

namespace {

// A headless world at the harness' 60 frames per second, with a log capture.
class TweenWorld : public ::testing::Test {
  protected:
    void Seconds(double s) { h.StepSeconds(s); }
    engine::SceneObject& Object(const char* name = "thing") {
        return h.GetWorld().CreateObject(name);
    }
    std::vector<std::string> Logs() const { return log.Texts(); }

    engine::Harness h;
    engine::LogCapture log;  // after the harness: what its start says is not caught
};

}  // namespace

TEST_F(TweenWorld, EveryKindOfTargetEndsExactlyOnItsValue) {
    engine::SceneObject& obj = Object();
    obj.GetTransform().SetLocalPosition({0.1f, 0.2f, 0.3f});
    auto& image = obj.AddComponent<engine::Image>();
    image.SetColor({0.2f, 0.4f, 0.6f, 0.3f});
    auto& rect = Object("rect").AddComponent<engine::RectTransform>();
    float plain = 0.1f;
    glm::vec4 colour(0.3f);
    engine::SceneObject& parent = Object("parent");
    parent.GetTransform().SetLocalPosition({5.0f, 0.0f, 0.0f});
    parent.GetTransform().SetLocalScale(glm::vec3(2.0f));
    engine::SceneObject& child = h.GetWorld().CreateObject("child", &parent);

    const glm::vec3 endPos(0.7f, -3.3f, 11.1f);
    Tweens::MoveLocal(obj, endPos, 1.3f).SetEase(Ease::OutElastic);
    Tweens::Scale(obj, 1.1f, 0.7f).SetEase(Ease::InOutBounce);
    Tweens::Fade(image, 0.9f, 0.9f).SetEase(Ease::InBack);
    Tweens::MoveAnchored(rect, {13.7f, -0.3f}, 0.5f).SetEase(Ease::InOutCirc);
    Tweens::To(plain, 0.7f, 1.1f).SetEase(Ease::OutExpo);
    Tweens::To(colour, glm::vec4(0.1f, 0.7f, 0.9f, 1.0f), 0.3f);
    Tweens::Move(child, {-1.0f, 2.0f, 3.0f}, 0.6f);  // in world space, under a moved parent

    // The shortest tween takes 0.3 s, so all of them are still running here.
    Seconds(0.25);
    EXPECT_NE(plain, 0.7f);
    EXPECT_NE(obj.GetTransform().LocalPosition(), endPos);
    // This brings the clock to 1.35 s, just past the longest tween of 1.3 s.
    Seconds(1.1);
    // Compared exactly on purpose: adding an eased difference to the start could miss the end by a
    // rounding error, and code that waits for the exact value would then fail.
    EXPECT_EQ(obj.GetTransform().LocalPosition(), endPos);
    EXPECT_EQ(obj.GetTransform().LocalScale(), glm::vec3(1.1f));
    EXPECT_EQ(image.Color(), glm::vec4(0.2f, 0.4f, 0.6f, 0.9f));  // a fade leaves the hue alone
    EXPECT_EQ(rect.AnchoredPosition(), glm::vec2(13.7f, -0.3f));
    EXPECT_EQ(plain, 0.7f);
    EXPECT_EQ(colour, glm::vec4(0.1f, 0.7f, 0.9f, 1.0f));
    const glm::vec3 world = child.GetTransform().Position();
    EXPECT_NEAR(world.x, -1.0f, 1e-5f);
    EXPECT_NEAR(world.y, 2.0f, 1e-5f);
    EXPECT_NEAR(world.z, 3.0f, 1e-5f);
    // The parent sits at x = 5 with scale 2, so world x = -1 is (-1 - 5) / 2 = -3 in its space.
    // World positions pass through that conversion, hence the tolerance.
    EXPECT_NEAR(child.GetTransform().LocalPosition().x, -3.0f, 1e-5f);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    EXPECT_TRUE(Logs().empty());
}

TEST_F(TweenWorld, FollowsItsEaseFromTheValueAtItsStart) {
    float v = 0.0f;
    Tweens::To(v, 10.0f, 1.0f).SetEase(Ease::InQuad).SetDelay(0.5f);
    Seconds(0.2);
    v = 2.0f;      // changed during the delay: the tween starts from here
    Seconds(0.8);  // 0.5 s into the run
    // Halfway through the run the ease gives 0.5 * 0.5 = 0.25, so v has gone a quarter of the way
    // from 2 to 10 and stands at 4.
    EXPECT_NEAR(v, 2.0f + 8.0f * 0.25f, 1e-4f);
    Seconds(0.5);
    EXPECT_EQ(v, 10.0f);
}

TEST_F(TweenWorld, CallbacksRunOnEveryUpdateAndOnceAtTheEnd) {
    float v = 0.0f;
    int updates = 0, completions = 0;
    auto handle = Tweens::To(v, 1.0f, 0.1f).OnUpdate([&] { ++updates; }).OnComplete([&] {
        ++completions;
        EXPECT_EQ(v, 1.0f);  // the end value is written before
    });
    EXPECT_TRUE(handle.IsActive());
    Seconds(1);
    EXPECT_EQ(updates, 6);  // 0.1 s is six frames
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(handle.IsActive());
    // A finished tween is no longer active, but its handle can still tell that it completed.
    EXPECT_TRUE(handle.IsComplete());
}

TEST_F(TweenWorld, RealTimeTweensRunAtTimeScaleZeroAndGameTimeOnesHalt) {
    float game = 0.0f, real = 0.0f;
    Tweens::To(game, 1.0f, 0.5f);
    Tweens::To(real, 1.0f, 0.5f).SetRealTime();
    engine::Time::SetTimeScale(0.0f);
    Seconds(1);
    EXPECT_EQ(game, 0.0f);
    EXPECT_EQ(real, 1.0f);
    engine::Time::SetTimeScale(0.5f);  // half speed: 0.5 s of game time takes 1 s
    Seconds(0.5);
    // Half a second at half speed is 0.25 s of game time, the middle of the tween. The next half
    // second brings it to its end.
    EXPECT_GT(game, 0.0f);
    EXPECT_LT(game, 1.0f);
    Seconds(0.5);
    EXPECT_EQ(game, 1.0f);
}

TEST_F(TweenWorld, KillByTargetStopsOnlyThatTargetsTweens) {
    engine::SceneObject& a = Object("a");
    engine::SceneObject& b = Object("b");
    float owned = 0.0f;
    bool aCompleted = false;
    Tweens::MoveLocalX(a, 10.0f, 1.0f).OnComplete([&] { aCompleted = true; });
    Tweens::Scale(a, 3.0f, 1.0f);
    Tweens::MoveLocalX(b, 10.0f, 1.0f);
    // A plain float belongs to no object, so the tween has to be told its target. Tied to b, it
    // must survive the killing of a.
    Tweens::To(owned, 5.0f, 1.0f).SetTarget(&b);
    Seconds(0.5);
    const float aX = a.GetTransform().LocalPosition().x;

    EXPECT_TRUE(Tweens::IsTweening(&a));
    // The result is the number of tweens killed, here the move and the scale.
    EXPECT_EQ(Tweens::Kill(&a), 2);
    EXPECT_FALSE(Tweens::IsTweening(&a));
    Seconds(1);
    EXPECT_EQ(a.GetTransform().LocalPosition().x, aX);  // left where it was
    EXPECT_FALSE(aCompleted);                           // and not completed
    EXPECT_EQ(b.GetTransform().LocalPosition().x, 10.0f);
    EXPECT_EQ(owned, 5.0f);
}

TEST_F(TweenWorld, KillWithCompleteJumpsToTheEnd) {
    engine::SceneObject& a = Object();
    int completions = 0;
    Tweens::MoveLocalY(a, 4.0f, 2.0f).SetDelay(1.0f).OnComplete([&] { ++completions; });
    Seconds(0.5);  // still in its delay
    EXPECT_EQ(Tweens::Kill(&a, true), 1);
    EXPECT_EQ(a.GetTransform().LocalPosition().y, 4.0f);
    EXPECT_EQ(completions, 1);
    // Long enough for the delay and the run to have ended on their own, which would show up as a
    // second completion.
    Seconds(3);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenWorld, KillAllStopsEverythingWithoutCompleting) {
    float x = 0.0f, y = 0.0f;
    int completions = 0;
    Tweens::To(x, 1.0f, 1.0f).OnComplete([&] { ++completions; });
    Tweens::Sequence().Append(Tweens::To(y, 1.0f, 1.0f)).OnComplete([&] { ++completions; });
    Seconds(0.5);
    const float xHalf = x;
    Tweens::To(x, 9.0f, 1.0f);  // made this frame, not yet started: killed too
    // The three are the first tween of x, the sequence and the new tween of x. The tween of y
    // belongs to the sequence and is not counted by itself.
    EXPECT_EQ(Tweens::KillAll(), 3);
    Seconds(2);
    EXPECT_EQ(x, xHalf);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenWorld, ATweenOfADestroyedObjectStopsSilently) {
    engine::SceneObject& obj = Object();
    auto& image = obj.AddComponent<engine::Image>();
    bool called = false;
    auto move = Tweens::MoveLocalX(obj, 5.0f, 1.0f).OnComplete([&] { called = true; });
    auto fade = Tweens::Fade(image, 0.0f, 1.0f).OnUpdate([&] { called = true; });
    Seconds(0.2);
    // The fade's updates have set the flag by now; it is cleared so that only a call after the
    // destruction can set it again.
    called = false;
    h.GetWorld().Destroy(obj);
    Seconds(1.5);  // the setters would touch freed objects here (the sanitizer build sees it)
    EXPECT_FALSE(called);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenWorld, LoopsRestartOrGoBackAndForth) {
    struct Case {
        const char* name;
        // The number of runs in all, not of repeats after the first; -1 never ends.
        int loops;
        LoopType type;
        // Seconds to step before looking. At 1.5 the second run is halfway, which is 5 both for a
        // restart going up from 0 and for a yoyo coming back from 10.
        double at;
        float expected;
    };
    const Case cases[] = {
        {"second restart, midway", 2, LoopType::Restart, 1.5, 5.0f},
        {"restart ends on the end value", 2, LoopType::Restart, 3.0, 10.0f},
        {"yoyo on its way back", 2, LoopType::Yoyo, 1.5, 5.0f},
        {"yoyo twice ends at the start", 2, LoopType::Yoyo, 3.0, 0.0f},
        {"yoyo three times ends at the end", 3, LoopType::Yoyo, 4.0, 10.0f},
        {"for ever keeps going", -1, LoopType::Restart, 100.5, 5.0f},
    };
    for (const Case& c : cases) {
        // A harness for each case starts with no tweens. It also ends with the case, so the
        // endless tween is never stepped again after its v is gone.
        engine::Harness fresh;
        float v = 0.0f;
        auto tween = Tweens::To(v, 10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        fresh.StepSeconds(c.at);
        EXPECT_NEAR(v, c.expected, 1e-3f) << c.name;
        // Each run lasts 1 s, so the number of loops is also the time at which the tween ends.
        EXPECT_EQ(tween.IsActive(), c.loops < 0 || c.at < c.loops) << c.name;
    }
}

TEST_F(TweenWorld, SequencesRunInOrderAndStartEachTweenWhereTheLastLeftOff) {
    engine::SceneObject& obj = Object();
    float fade = 1.0f;
    std::vector<std::string> events;
    // Makes a callback that notes its name and the game time in hundredths of a second. Adding 0.5
    // before the cut to an integer rounds to the nearest, so a time a hair under 0.4 s still reads
    // 40. The name is captured by value, since the parameter is gone when the callback runs.
    auto record = [&](const char* what) {
        return [&events, what] {
            events.push_back(
                std::string(what) + "@" +
                std::to_string(static_cast<int>(engine::Time::GameTime() * 100 + 0.5)));
        };
    };
    // The timeline in seconds: up from 0 to 0.4, down from 0.4 to 0.8, the fade joined to it from
    // 0.4 to 0.6, the interval from 0.8 to 1.0, then the callback. Append adds at the end, while
    // Join starts together with the tween appended last.
    Tweens::Sequence()
        .Append(Tweens::MoveLocalY(obj, 2.0f, 0.4f).SetEase(Ease::Linear).OnComplete(record("up")))
        .Append(
            Tweens::MoveLocalY(obj, 0.0f, 0.4f).SetEase(Ease::Linear).OnComplete(record("down")))
        .Join(Tweens::To(fade, 0.0f, 0.2f).SetEase(Ease::Linear).OnComplete(record("fade")))
        .AppendInterval(0.2f)
        .AppendCallback(record("call"))
        .OnComplete(record("sequence"));

    Seconds(0.2);
    EXPECT_NEAR(obj.GetTransform().LocalPosition().y, 1.0f, 1e-4f);
    EXPECT_EQ(fade, 1.0f);  // joined to the second move, not started yet
    Seconds(0.3);           // 0.1 s into the second move: from 2 back towards 0
    // A quarter of the way from 2 to 0 is 1.5. The move starts from 2, where the first one left
    // off, and not from the 0 that y held when the sequence was built. The fade is at half of its
    // 0.2 s.
    EXPECT_NEAR(obj.GetTransform().LocalPosition().y, 1.5f, 1e-4f);
    EXPECT_NEAR(fade, 0.5f, 1e-4f);
    Seconds(1);
    EXPECT_EQ(obj.GetTransform().LocalPosition().y, 0.0f);
    // The callback and the end of the sequence share the same moment, and the callback has to come
    // first.
    EXPECT_EQ(events, (std::vector<std::string>{"up@40", "fade@60", "down@80", "call@100",
                                                "sequence@100"}));
}

TEST_F(TweenWorld, ALoopingSequenceReplaysItsTimeline) {
    struct Case {
        const char* name;
        LoopType type;
        double at;
        // At 2.5 s a restart is half a second into the first tween again, so x is 0.5. A yoyo has
        // gone half a second back through the second tween, from 3 towards 1, so x is 2.
        float expected;
        // Counts forward passes only: going back over the first tween in a yoyo does not complete
        // it again, so the count stays at 1 there, while a restart brings it to 2.
        int firstCompletions;
    };
    // First tween: x 0 -> 1 over 1 s; second: on to 3 over 1 s; two loops.
    const Case cases[] = {
        {"restart: first tween again, from its own start", LoopType::Restart, 2.5, 0.5f, 1},
        {"restart: ends on the end value", LoopType::Restart, 4.1, 3.0f, 2},
        {"yoyo: second tween on the way back", LoopType::Yoyo, 2.5, 2.0f, 1},
        {"yoyo: ends where it began", LoopType::Yoyo, 4.1, 0.0f, 1},
    };
    for (const Case& c : cases) {
        engine::Harness fresh;
        float x = 0.0f;
        int firstCompletions = 0;
        Tweens::Sequence()
            .Append(Tweens::To(x, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
                ++firstCompletions;
            }))
            .Append(Tweens::To(x, 3.0f, 1.0f).SetEase(Ease::Linear))
            .SetLoops(2, c.type);
        fresh.StepSeconds(c.at);
        EXPECT_NEAR(x, c.expected, 1e-3f) << c.name;
        EXPECT_EQ(firstCompletions, c.firstCompletions) << c.name;
    }
}

TEST_F(TweenWorld, ASequenceEaseBendsItsWholeTimeline) {
    engine::SceneObject& label = Object();
    auto& image = label.AddComponent<engine::Image>();
    // A floating label: up 200 over 2.5 s while fading out over 5 s, the whole on out-cubic.
    auto seq = Tweens::Sequence()
                   .Append(Tweens::MoveLocalY(label, 200.0f, 2.5f).SetEase(Ease::Linear))
                   .Join(Tweens::Fade(image, 0.0f, 5.0f).SetEase(Ease::Linear))
                   .SetEase(Ease::OutCubic);
    Seconds(1.0);
    // Out-cubic at 1/5 of 5 s puts the timeline at 5 * 0.488 = 2.44 s.
    EXPECT_NEAR(label.GetTransform().LocalPosition().y, 200.0f * 2.44f / 2.5f, 0.01f);
    // Both tweens are linear, so only the curve of the sequence shows: the fade is at 2.44 of its
    // 5 s and leaves an alpha of 0.512.
    EXPECT_NEAR(image.Alpha(), 1.0f - 2.44f / 5.0f, 1e-4f);
    Seconds(4.0);
    EXPECT_EQ(label.GetTransform().LocalPosition().y, 200.0f);
    EXPECT_EQ(image.Alpha(), 0.0f);
    // The label was the target of its tweens, so the sequence answers to it.
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenWorld, ASequenceIsKilledByTheTargetOfItsTweens) {
    engine::SceneObject& obj = Object();
    // The sequence is given no target of its own; it has to be found through the object its tween
    // moves.
    Tweens::Sequence().Append(Tweens::MoveLocalX(obj, 1.0f, 1.0f)).AppendInterval(1.0f);
    Seconds(0.5);
    // One is the sequence as a whole, not its tween. Completing it also takes the move, only half
    // done at 0.5 s, to its end.
    EXPECT_EQ(Tweens::Kill(&obj, true), 1);
    EXPECT_EQ(obj.GetTransform().LocalPosition().x, 1.0f);
}

TEST_F(TweenWorld, ASequenceRefusesATweenThatHasStarted) {
    float v = 0.0f;
    auto early = Tweens::To(v, 1.0f, 1.0f);
    Seconds(0.1);
    // The tween already has 0.1 s of its run behind it, so the sequence stays empty and says so in
    // the log instead of taking it in.
    auto seq = Tweens::Sequence().Append(early);
    EXPECT_EQ(seq.GetSequence()->ChildCount(), 0u);
    ASSERT_EQ(Logs().size(), 1u);
    EXPECT_NE(Logs()[0].find("already started"), std::string::npos) << Logs()[0];
    Seconds(1);
    EXPECT_EQ(v, 1.0f);  // it runs on by itself
}

TEST_F(TweenWorld, ACompletionMayStartTheNextTween) {
    // A pulse that restarts itself from its completion, until everything is killed.
    engine::SceneObject& button = Object();
    int pulses = 0;
    // Each captures the other by reference and calls it only when a pulse ends, so both must be
    // declared before either is assigned.
    std::function<void()> grow, shrink;
    grow = [&] { Tweens::Scale(button, 1.2f, 0.5f).OnComplete([&] { ++pulses, shrink(); }); };
    shrink = [&] { Tweens::Scale(button, 1.0f, 0.5f).OnComplete([&] { ++pulses, grow(); }); };
    grow();
    Seconds(2.1);
    // Four tweens of 0.5 s fit into 2.1 s, and the fifth is under way when it is killed below.
    EXPECT_EQ(pulses, 4);
    EXPECT_EQ(Tweens::Kill(&button, true), 1);  // completes once; the tween it starts lives on
    EXPECT_EQ(pulses, 5);
    EXPECT_TRUE(Tweens::IsTweening(&button));
    // Ends the chain, because nothing is completed here and so no successor is started. A kill
    // with completion would have set off the next pulse again.
    Tweens::KillAll();
    Seconds(2);
    EXPECT_EQ(pulses, 5);
}

TEST_F(TweenWorld, NewTweensTakeTheDefaultEase) {
    float a = 0.0f, b = 0.0f;
    // The ease is fixed when the tween is made, so the change of default below does not reach this
    // one.
    EXPECT_EQ(Tweens::To(a, 1.0f, 1.0f).Get()->ease, Ease::OutQuad);
    Tweens::SetDefaultEase(Ease::InCubic);
    EXPECT_EQ(Tweens::DefaultEase(), Ease::InCubic);
    Tweens::To(b, 1.0f, 1.0f);
    Seconds(0.5);
    // Halfway, out-quad gives 1 - 0.5 * 0.5 = 0.75 and in-cubic gives 0.5 to the third power,
    // 0.125.
    EXPECT_NEAR(a, 0.75f, 1e-4f);
    EXPECT_NEAR(b, 0.125f, 1e-4f);
}

TEST_F(TweenWorld, AZeroDurationLandsOnTheFirstUpdate) {
    float v = 3.0f;
    bool done = false;
    Tweens::To(v, 8.0f, 0.0f).OnComplete([&] { done = true; });
    EXPECT_EQ(v, 3.0f);  // nothing before the tween stage
    h.StepFrames(1);
    EXPECT_EQ(v, 8.0f);
    EXPECT_TRUE(done);
}

TEST(Tweens, WithoutATweenSystemGiveEmptyHandlesAndSaySoOnce) {
    engine::Statics::ResetAll();
    engine::LogCapture log;
    // A bare world, made without the harness, so there is no tween system to take the tweens.
    engine::World world;
    float v = 0.0f;
    // The setters are chained onto an empty handle and must do nothing, so callers need not check
    // the handle first.
    auto handle = Tweens::To(v, 1.0f, 1.0f).SetEase(Ease::InBack).OnComplete([] {});
    auto seq = Tweens::Sequence().Append(handle);
    world.Step(1.0f);
    const std::vector<std::string> logs = log.Texts();
    EXPECT_FALSE(handle);
    EXPECT_FALSE(handle.IsActive());
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(v, 0.0f);
    // Both the tween and the sequence were asked for in vain, but the message comes once.
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("no TweenSystem"), std::string::npos);
}

// A road bend or a panel slide starts a tween many times a minute: once the pool has held as
// many as run at once, starting them again reaches the system heap no more.
TEST_F(TweenWorld, TweensStartedOverAndOverAllocateNothing) {
    // Without a counter the difference below would be 0 whatever happened, so the test is skipped
    // rather than passed for nothing.
    if (!bench::HeapCounter::Counting()) GTEST_SKIP() << "no allocation counter in this build";
    engine::SceneObject& obj = Object();
    float bend = 0;
    float* value = &bend;
    auto round = [&](float target) {
        // This form reads and writes the value through two callables. They capture the pointer by
        // copy, so they do not depend on the locals of this lambda.
        Tweens::To([value] { return *value; }, [value](float v) { *value = v; }, target, 0.1f)
            .SetTarget(&obj);
        Tweens::MoveLocalX(obj, target, 0.05f);
        // Longer than both durations, so the tweens of one round are over before the next round
        // starts and can be used again.
        Seconds(0.2);
    };
    for (int i = 0; i < 4; ++i) round(static_cast<float>(i));  // lists and pool reach their sizes
    const uint64_t before = bench::HeapCounter::Allocations();
    for (int i = 0; i < 20; ++i) round(static_cast<float>(i % 3));
    EXPECT_EQ(bench::HeapCounter::Allocations() - before, 0u);
    // The last round has i = 19, and 19 % 3 = 1 is its target. This shows that the tweens really
    // ran while nothing was allocated.
    EXPECT_EQ(bend, 1.0f) << "the last tween ran to its end";
    EXPECT_EQ(obj.GetTransform().LocalPosition().x, 1.0f);
}
