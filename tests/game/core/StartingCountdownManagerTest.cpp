/*
 * Checks how the starting countdown hides the controls, plays the digits and shows the controls
 * again after a delay. The fixture builds one scene with two animation players, where the clips of
 * one switch a child object on and off so that its active state tells which clip ran last. The
 * manager starts a countdown on its own when the scene begins, and some tests start another by
 * hand. Timing is measured in game time by stepping the harness.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/AnimationPlayer.h"
#include "game/core/StartingCountdownManager.h"

namespace game {
namespace {

// A countdown player and a controls player whose clips switch a "Controls" child on and off; the
// show clip reports each time it finishes, so overlapping countdowns can be told apart.
class Countdown : public ::testing::Test {
  protected:
    void SetUp() override {
        h.RegisterScene(0, "countdown", [this](engine::World& w) { Build(w); });
        ASSERT_TRUE(h.LoadScene(0));
    }

    void Build(engine::World& w) {
        engine::SceneObject& root = w.CreateObject("Overlay");
        controls = &w.CreateObject("Controls", &root);
        auto& controlsPlayer = root.AddComponent<engine::AnimationPlayer>();
        engine::AnimationClip show("ControlsShowAnim");
        // The single key at time 0 switches the child on at once, while the length of 0.05 seconds
        // delays the finish report by that much.
        show.AddTrack("Controls", engine::AnimProperty::Active, {{0.0f, 1.0f}}).SetLength(0.05f);
        engine::AnimationClip hide("ControlsHideAnim");
        hide.AddTrack("Controls", engine::AnimProperty::Active, {{0.0f, 0.0f}});
        controlsPlayer.AddClip(show);
        controlsPlayer.AddClip(hide);
        // The finish of the show clip is recorded, not its start, so a test has to take the clip's
        // length off these times.
        controlsPlayer.onFinished = [this](const std::string& clip) {
            if (clip == "ControlsShowAnim") shownAt.push_back(engine::Time::GameTime());
        };
        engine::SceneObject& digits = w.CreateObject("Digits", &root);
        auto& countdownPlayer = digits.AddComponent<engine::AnimationPlayer>();
        // Three seconds outlasts the 2.2 second delay, so the digits are still playing when the
        // controls return.
        countdownPlayer.AddClip(engine::AnimationClip("StartingCountdownAnim")).SetLength(3.0f);
        manager = &root.AddComponent<StartingCountdownManager>();
        manager->controlsAnimationComponent = engine::Ref<engine::AnimationPlayer>(controlsPlayer);
        manager->countdownAnimationComponent =
            engine::Ref<engine::AnimationPlayer>(countdownPlayer);
        countdown = &countdownPlayer;
    }

    engine::Harness h;
    engine::SceneObject* controls = nullptr;
    engine::AnimationPlayer* countdown = nullptr;
    StartingCountdownManager* manager = nullptr;
    std::vector<double> shownAt;
};

TEST_F(Countdown, TheRunsFirstCountdownHidesTheControlsForTwoPointTwoSecondsOfGameTime) {
    // One frame is enough for the manager to begin by itself; the test never calls
    // StartRaceCountdown.
    h.StepFrames(1);
    EXPECT_FALSE(controls->ActiveSelf());
    EXPECT_TRUE(countdown->IsPlaying("StartingCountdownAnim"));
    // The checks at 2.1 and 2.3 seconds bracket the 2.2 second delay.
    h.StepSeconds(2.1);
    EXPECT_FALSE(controls->ActiveSelf());
    h.StepSeconds(0.2);
    EXPECT_TRUE(controls->ActiveSelf());
}

TEST_F(Countdown, TheControlsStayHiddenWhileTheTimeScaleIsZero) {
    h.StepFrames(1);
    engine::Time::SetTimeScale(0);
    // Five seconds of frames would be more than twice the delay if it ran on real time; at scale 0
    // none of it counts, and the wait still needs its full length afterwards.
    h.StepSeconds(5);
    EXPECT_FALSE(controls->ActiveSelf());
    engine::Time::SetTimeScale(1);
    h.StepSeconds(2.3);
    EXPECT_TRUE(controls->ActiveSelf());
}

TEST_F(Countdown, ASecondCountdownRunsBesideTheFirstAndEachShowsTheControlsOnItsOwnClock) {
    h.StepFrames(1);
    const double first = engine::Time::GameTime();
    h.StepSeconds(1.0);
    const double second = engine::Time::GameTime();
    manager->StartRaceCountdown();
    EXPECT_FALSE(controls->ActiveSelf());
    h.StepSeconds(4);
    // With the second countdown begun 1 second after the first, the shows fall about 2.2 and 3.2
    // seconds after the first start. Two entries mean the second neither cancelled nor replaced
    // the first.
    ASSERT_EQ(shownAt.size(), 2u);
    const double clip = 0.05, frame = h.FrameStep();
    // Two frames of slack cover the rounding of both the delay and the clip's end to whole frames.
    EXPECT_NEAR(shownAt[0] - clip, first + StartingCountdownManager::controlsDelay, 2 * frame);
    EXPECT_NEAR(shownAt[1] - clip, second + StartingCountdownManager::controlsDelay, 2 * frame);
    EXPECT_TRUE(controls->ActiveSelf());
}

TEST_F(Countdown, AMissingPlayerIsNamedInTheLogAndTheOtherStillPlays) {
    // Lets the first countdown show the controls and finish, so the log captured below holds
    // messages from the second one alone.
    h.StepSeconds(3);
    manager->controlsAnimationComponent = {};
    engine::LogCapture log;
    manager->StartRaceCountdown();
    h.StepSeconds(2.5);
    const std::vector<std::string> warnings = log.Texts();
    ASSERT_EQ(warnings.size(), 2u);  // the hide and the show
    EXPECT_NE(warnings[0].find("controlsAnimationComponent"), std::string::npos);
    // Only 2.5 of the clip's 3 seconds have passed, so it must still be playing if the second
    // countdown started it.
    EXPECT_TRUE(countdown->IsPlaying("StartingCountdownAnim"));
    // Still on from the first countdown, as without the player there was nothing to hide them.
    EXPECT_TRUE(controls->ActiveSelf());
}

}  // namespace
}  // namespace game
