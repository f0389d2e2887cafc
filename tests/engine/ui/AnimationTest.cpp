/*
 * Tests timed playback of property tracks on a small UI tree, first through a bare track, then
 * through a player that runs one clip at a time, then through a state machine that picks clips by
 * its parameters. Two fixtures build an image panel with its clips; the tests start playback, move
 * time on with StepSeconds and read position, alpha, scale or the active flag back from the UI
 * objects. Several checks come straight after the starting call, before any step, because that
 * call must itself apply time zero.
 */
#include "UiFixture.h"
#include "engine/core/Time.h"
#include "engine/ui/AnimationPlayer.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

TEST(AnimationTrack, EvaluatesKeysAtStartMiddleAndEnd) {
    struct Case {
        const char* name;
        AnimProperty property;
        KeyInterp interp;
        float time, expected;
    };
    // The smooth cases follow 3t^2 - 2t^3: at 0.75 s t is 0.25, which gives 0.1875 - 0.03125 =
    // 0.15625 of the 20 units between the keys, so 13.125. At the middle, smooth and linear agree
    // on 20, so the quarter case is the one that tells them apart.
    const Case cases[] = {
        {"before the first key", AnimProperty::PositionX, KeyInterp::Linear, -1.0f, 10.0f},
        {"on the first key", AnimProperty::PositionX, KeyInterp::Linear, 0.5f, 10.0f},
        {"linear middle", AnimProperty::PositionX, KeyInterp::Linear, 1.0f, 20.0f},
        {"smooth quarter", AnimProperty::PositionX, KeyInterp::Smooth, 0.75f,
         10.0f + 20.0f * 0.15625f},
        {"smooth middle", AnimProperty::PositionX, KeyInterp::Smooth, 1.0f, 20.0f},
        {"step holds", AnimProperty::PositionX, KeyInterp::Step, 1.4f, 10.0f},
        {"active holds whatever the curve", AnimProperty::Active, KeyInterp::Linear, 1.4f, 10.0f},
        {"on the last key", AnimProperty::PositionX, KeyInterp::Linear, 1.5f, 30.0f},
        {"after the last key", AnimProperty::PositionX, KeyInterp::Linear, 9.0f, 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The keys lie one second apart, so the fraction between them is simply time - 0.5. Both
        // keys get the same interpolation, and times outside 0.5 to 1.5 clamp to the nearer key's
        // value.
        AnimationTrack track{"", c.property, {{0.5f, 10.0f, c.interp}, {1.5f, 30.0f, c.interp}}};
        EXPECT_NEAR(track.Evaluate(c.time), c.expected, 1e-4f);
    }
}

class Animation : public UiFixture {
  protected:
    // Builds a panel with a child "Gas" and puts the player on the panel. Track paths are relative
    // to the player's object: "Gas" reaches the child and an empty path the panel itself.
    Animation() {
        panel = &UiFactory::CreateImage(Root(), "Panel", "", glm::vec4(1.0f));
        gas = &UiFactory::CreateImage(panel->GetObject(), "Gas", "", glm::vec4(1.0f));
        player = &panel->GetObject().AddComponent<AnimationPlayer>();
        AnimationClip show("ControlsShowAnim");
        // The keys name no interpolation and run linearly. The last key, at 1.0 s, ends the clip,
        // although position and alpha already reach their final values at 0.5 s.
        show.AddTrack("Gas", AnimProperty::PositionX,
                      {{0.0f, -200.0f}, {0.5f, 100.0f}, {1.0f, 100.0f}})
            .AddTrack("", AnimProperty::Alpha, {{0.0f, 0.0f}, {0.5f, 1.0f}})
            .AddTrack("Gas", AnimProperty::Scale, {{0.0f, 0.5f}, {1.0f, 1.5f}})
            .AddTrack("Gas", AnimProperty::Active, {{0.0f, 0.0f}, {0.5f, 1.0f}});
        player->AddClip(show);
        AnimationClip hide("ControlsHideAnim");
        hide.AddTrack("Gas", AnimProperty::Active, {{0.0f, 1.0f}, {0.2f, 0.0f}});
        player->AddClip(hide);
    }
    float GasX() const { return gas->Rect()->anchoredPosition.x; }
    Image* panel = nullptr;
    Image* gas = nullptr;
    AnimationPlayer* player = nullptr;
};

TEST_F(Animation, PlayAppliesTheStartAtOnceThenRunsToTheEnd) {
    // No step separates Play from the checks below, so Play has to sample every track at time zero
    // itself. Otherwise the panel would show its old pose for a frame.
    ASSERT_TRUE(player->Play("ControlsShowAnim"));
    EXPECT_EQ(GasX(), -200.0f);
    EXPECT_EQ(panel->Alpha(), 0.0f);
    EXPECT_FALSE(gas->GetObject().ActiveSelf());
    EXPECT_EQ(gas->GetObject().GetTransform().LocalScale(), glm::vec3(0.5f));

    StepSeconds(0.25f);
    // Halfway to the key at 0.5 s: -200 + 300 * 0.5 = -50.
    EXPECT_NEAR(GasX(), -50.0f, 1e-3f);
    EXPECT_NEAR(panel->Alpha(), 0.5f, 1e-4f);
    EXPECT_FALSE(gas->GetObject().ActiveSelf());  // the active key at 0.5 s has not been reached
    StepSeconds(0.25f);
    EXPECT_TRUE(gas->GetObject().ActiveSelf());
    EXPECT_TRUE(player->IsPlaying("ControlsShowAnim"));

    std::string finished;
    // Set before the step that passes the end, since the callback runs during that step.
    player->onFinished = [&](const std::string& name) { finished = name; };
    // This brings the total to 1.1 s, past the 1.0 s length. The last sample is clamped to the
    // end, which is why the final values can be compared exactly and ClipTime stays at 1.0.
    StepSeconds(0.6f);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(finished, "ControlsShowAnim");
    EXPECT_EQ(GasX(), 100.0f);
    EXPECT_EQ(gas->GetObject().GetTransform().LocalScale(), glm::vec3(1.5f));
    EXPECT_EQ(player->ClipTime(), 1.0f);
}

TEST_F(Animation, GameTimeHaltsAtTimeScaleZeroUnlessUnscaled) {
    Time::SetTimeScale(0.0f);
    player->Play("ControlsShowAnim");
    StepSeconds(2.0f);
    EXPECT_EQ(GasX(), -200.0f);
    EXPECT_TRUE(player->IsPlaying());

    // The flag takes effect in the middle of a clip. The two seconds spent halted are not caught
    // up: only the next 0.25 s count, giving -50 again.
    player->useUnscaledTime = true;
    StepSeconds(0.25f);
    EXPECT_NEAR(GasX(), -50.0f, 1e-3f);
    // The time scale is set through a static call and not on the player, so it is put back here.
    // The checks above are EXPECTs, which let the test run on to this line even when they fail.
    Time::SetTimeScale(1.0f);
}

TEST_F(Animation, AnotherClipTakesOverAndEventsFireOnce) {
    int cues = 0;
    // AddClip returns the stored clip, so the event and the length are added to the player's own
    // copy. The clip has no tracks whose keys could give it a length, hence the explicit 0.5 s.
    player->AddClip(AnimationClip("Cue")).AddEvent(0.3f, [&] { ++cues; }).SetLength(0.5f);
    player->Play("ControlsShowAnim");
    StepSeconds(0.5f);
    ASSERT_TRUE(gas->GetObject().ActiveSelf());
    // The first clip still has half a second to run and would keep Gas active. Gas going inactive
    // at the 0.2 s key shows that the new clip replaced it instead of running beside it.
    player->Play("ControlsHideAnim");
    EXPECT_TRUE(player->IsPlaying("ControlsHideAnim"));
    StepSeconds(0.3f);
    EXPECT_FALSE(gas->GetObject().ActiveSelf());

    player->Play("Cue");
    // Twice the clip's length: a clip that looped would fire its event at 0.3 s and again at 0.8
    // s.
    StepSeconds(1.0f);
    EXPECT_EQ(cues, 1);
}

TEST_F(Animation, MissingClipsAndInactivePlayersAreReported) {
    EXPECT_FALSE(player->Play("NoSuchClip"));
    // The clip exists this time, so the refusal comes from the inactive object alone. Each refused
    // Play logs one message, in call order.
    panel->GetObject().SetActive(false);
    EXPECT_FALSE(player->Play("ControlsShowAnim"));
    EXPECT_EQ(Logged().size(), 2u);
    EXPECT_NE(Logged()[0].find("NoSuchClip"), std::string::npos);
}

TEST_F(Animation, DeactivatingStopsPlaybackWhereItIs) {
    player->Play("ControlsShowAnim");
    StepSeconds(0.25f);
    panel->GetObject().SetActive(false);
    // Time passing while inactive must not move the clip, and activating again must not resume it:
    // Gas stays at the -50 it had reached at 0.25 s.
    StepSeconds(0.5f);
    panel->GetObject().SetActive(true);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_NEAR(GasX(), -50.0f, 1e-3f);
}

TEST_F(Animation, AlphaGoesToTheCanvasGroupWhenThereIsOne) {
    auto& group = panel->GetObject().AddComponent<CanvasGroup>();
    player->Play("ControlsShowAnim");
    EXPECT_EQ(group.Alpha(), 0.0f);
    // The image's own alpha is left alone; the track writes to the group instead.
    EXPECT_EQ(panel->Alpha(), 1.0f);
    EXPECT_EQ(gas->DrawColor().w, 0.0f);  // the group fades the whole subtree
}

class AnimatorStates : public UiFixture {
  protected:
    // Sets up the states while the panel is inactive, so the animator first runs with its states,
    // transitions and parameters complete. Activating the panel at the end enters Idle, the first
    // state added.
    AnimatorStates() {
        panel = &UiFactory::CreateImage(Root(), "Settings", "", glm::vec4(1.0f));
        panel->GetObject().SetActive(false);
        animator = &panel->GetObject().AddComponent<Animator>();
        animator->AddTrigger("open");
        animator->AddBool("visible");
        AnimationClip idle("Idle");
        AnimationClip show("Show");
        show.AddTrack("", AnimProperty::Alpha, {{0.0f, 0.0f}, {0.5f, 1.0f}});
        AnimationClip hide("Hide");
        hide.AddTrack("", AnimProperty::Alpha, {{0.0f, 1.0f}, {0.5f, 0.0f}});
        AnimationClip shown("Shown");
        animator->AddState("Idle", idle);
        animator->AddState("Show", show);
        animator->AddState("Hide", hide);
        animator->AddState("Shown", shown);
        animator->AddTransition({"Idle", "Show", {{"open", AnimatorCondition::Mode::If}}});
        // No conditions, only an exit time in normalized units: 1.0 is the end of the 0.5 s Show
        // clip.
        animator->AddTransition({"Show", "Shown", {}, true, 1.0f});
        // An empty source name means any state.
        animator->AddTransition({"", "Hide", {{"visible", AnimatorCondition::Mode::IfNot}}});
        // Must come before activation: with "visible" false, the any-state transition would lead
        // to Hide at once.
        animator->SetBool("visible", true);
        panel->GetObject().SetActive(true);
    }
    Image* panel = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorStates, TriggersAndBoolsDriveTheTransitions) {
    EXPECT_EQ(animator->CurrentState(), "Idle");
    // Setting a parameter evaluates the transitions at once, and entering the state applies its
    // first frame, so no step is needed before the checks.
    animator->SetTrigger("open");
    EXPECT_EQ(animator->CurrentState(), "Show");
    EXPECT_EQ(panel->Alpha(), 0.0f);
    StepSeconds(0.25f);
    EXPECT_NEAR(panel->Alpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-4f);
    StepSeconds(0.3f);
    EXPECT_EQ(animator->CurrentState(), "Shown");  // left at its exit time
    // Shown has no tracks, so the alpha stays where Show left it.
    EXPECT_EQ(panel->Alpha(), 1.0f);

    animator->SetBool("visible", false);  // from any state
    EXPECT_EQ(animator->CurrentState(), "Hide");
    // "visible" stays false throughout, so reaching 0 also shows that Hide is not entered again
    // from itself, which would restart the fade.
    StepSeconds(0.6f);
    EXPECT_EQ(panel->Alpha(), 0.0f);
}

TEST_F(AnimatorStates, ATriggerWaitsUntilATransitionUsesIt) {
    animator->Play("Shown");
    animator->SetTrigger("open");  // no transition from Shown uses it
    EXPECT_EQ(animator->CurrentState(), "Shown");
    animator->Play("Idle");  // entering Idle finds the trigger still set
    EXPECT_EQ(animator->CurrentState(), "Show");
    animator->Play("Idle");  // consumed by that transition
    EXPECT_EQ(animator->CurrentState(), "Idle");

    animator->Play("Shown");
    animator->SetTrigger("open");
    // Clears the trigger before anything has used it, so entering Idle no longer leads on to Show.
    animator->ResetTrigger("open");
    animator->Play("Idle");
    EXPECT_EQ(animator->CurrentState(), "Idle");
}

TEST_F(AnimatorStates, UnknownParametersAndStatesAreReported) {
    animator->SetBool("open", true);  // a trigger, not a bool
    animator->SetFloat("speed", 2.0f);
    EXPECT_FALSE(animator->Play("Gone"));
    // One message for each of the three bad calls. Stopping here on a mismatch keeps the index
    // below in range.
    ASSERT_EQ(Logged().size(), 3u);
    EXPECT_NE(Logged()[0].find("'open'"), std::string::npos);
    // The mistyped SetBool did not fire the trigger either, or the state would be Show.
    EXPECT_EQ(animator->CurrentState(), "Idle");
}

TEST_F(AnimatorStates, EnablingAgainStartsFromTheDefaultState) {
    animator->SetTrigger("open");
    // Long enough for Show to end at 0.5 s and pass on to Shown.
    StepSeconds(1.0f);
    ASSERT_EQ(animator->CurrentState(), "Shown");
    panel->GetObject().SetActive(false);
    panel->GetObject().SetActive(true);
    EXPECT_EQ(animator->CurrentState(), "Idle");
}
