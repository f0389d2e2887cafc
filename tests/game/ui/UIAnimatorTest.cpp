// The interface's entrance and pulse components on a bare headless world at 60 frames a second.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/testing/Harness.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/ButtonScaler.h"
#include "game/ui/UIAnimator.h"

namespace game {
namespace {

// Tests fill in the animator's public fields while its object is off, then switch it on to start
// the entrance and step the harness clock. Fields set after that point would come too late for the
// start values, which are applied on enabling.
class UiAnimation : public ::testing::Test {
  protected:
    // An element with a rectangle and an image, switched off, with an animator to set up.
    UIAnimator& Element() {
        engine::SceneObject& o = h.GetWorld().CreateObject("Panel");
        o.SetActive(false);
        rect = &o.AddComponent<engine::RectTransform>();
        rect->SetAnchoredPosition({10, 20});
        image = &o.AddComponent<engine::Image>();
        image->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
        return o.AddComponent<UIAnimator>();
    }
    // Reads x alone; the default scale test checks once that the three axes agree.
    float Scale(const UIAnimator& a) const { return a.GetTransform().LocalScale().x; }

    engine::Harness h;
    // Both pointers are null until Element() runs and then belong to the element built last, so a
    // loop that builds several checks the newest one.
    engine::RectTransform* rect = nullptr;
    engine::Image* image = nullptr;
};

TEST_F(UiAnimation, TheDefaultScaleBouncesFromNothingToFullSizeInHalfASecondEvenWhilePaused) {
    UIAnimator& a = Element();
    a.ScaleXY = true;
    // With game time stopped, the entrance can only finish if it runs on unscaled time.
    engine::Time::SetTimeScale(0);
    a.GetObject().SetActive(true);
    EXPECT_EQ(Scale(a), 0.0f) << "the start value is set at once";
    h.StepSeconds(0.25);
    EXPECT_GT(Scale(a), 0.0f);
    EXPECT_LT(Scale(a), 1.0f);
    // 0.25 + 0.27 = 0.52 s, about one frame beyond the half second, so the last step has surely
    // been taken.
    h.StepSeconds(0.27);
    EXPECT_FLOAT_EQ(Scale(a), 1.0f);
    EXPECT_EQ(a.GetTransform().LocalScale(), glm::vec3(1.0f)) << "uniform";
}

TEST_F(UiAnimation, APopGoesOutAndBackInTheTwoHalvesOfTheScaleTime) {
    UIAnimator& a = Element();
    a.ScaleXY = a.PopingEffect = true;
    // The whole pop takes 0.4 s: 0.8 to 1.2 in the first 0.2 s, and back in the second. The checks
    // fall at 0.2, 0.3 and 0.42 s.
    a.StartScale = 0.8f;
    a.EndScale = 1.2f;
    a.ScaleTime = 0.4f;
    a.GetObject().SetActive(true);
    EXPECT_FLOAT_EQ(Scale(a), 0.8f);
    h.StepSeconds(0.2);
    EXPECT_NEAR(Scale(a), 1.2f, 0.02f) << "out in 0.2 s";
    h.StepSeconds(0.1);
    // At 0.3 s the scale must be strictly between both ends, which shows that the return is
    // gradual.
    EXPECT_GT(Scale(a), 0.81f);
    EXPECT_LT(Scale(a), 1.19f);
    h.StepSeconds(0.12);
    EXPECT_FLOAT_EQ(Scale(a), 0.8f) << "back in another 0.2 s";
}

TEST_F(UiAnimation, AFadeAlwaysEndsOpaqueAndKeepsTheImageColour) {
    // 1.5 lies above full opacity and is still expected back unchanged as the first alpha, so the
    // start value must not be clamped; even from there the fade has to end at 1.
    for (float startAlpha : {0.0f, 0.5f, 1.0f, 1.5f}) {
        UIAnimator& a = Element();
        a.DoFade = true;
        a.StartAlpha = startAlpha;
        a.GetObject().SetActive(true);
        EXPECT_FLOAT_EQ(image->Color().w, startAlpha);
        h.StepSeconds(0.55);  // half the slide time
        EXPECT_EQ(image->Color(), glm::vec4(0.2f, 0.4f, 0.6f, 1.0f)) << startAlpha;
    }
}

TEST_F(UiAnimation, SlidesStartFromTheirStartAndEndOnTheirEndForEachAxisChoice) {
    struct Case {
        const char* name;
        bool x, y;
        glm::vec2 start, end;
    };
    // Both axes get start and end values in every case, so only the flags decide which one moves.
    // An axis left out keeps its place from Element(): "x only" runs from (-300, 20) to (40, 20).
    for (const Case& c : {Case{"x only", true, false, {-300, 20}, {40, 20}},
                          Case{"y only", false, true, {10, -500}, {10, 60}},
                          Case{"both", true, true, {-300, -500}, {40, 60}}}) {
        UIAnimator& a = Element();
        a.MoveInX = c.x;
        a.MoveInY = c.y;
        a.StartX = -300;
        a.EndX = 40;
        a.StartY = -500;
        a.EndY = 60;
        // OutBack overshoots its target before settling, so the exact comparison after 1.05 s also
        // proves that the slide comes to rest on the end value.
        a.XEasy = engine::Ease::OutBack;
        a.GetObject().SetActive(true);
        EXPECT_EQ(rect->AnchoredPosition(), c.start) << c.name;
        h.StepSeconds(0.5);
        EXPECT_NE(rect->AnchoredPosition(), c.end) << c.name;
        h.StepSeconds(0.55);
        EXPECT_EQ(rect->AnchoredPosition(), c.end) << c.name;
    }
}

TEST_F(UiAnimation, TheTintTakesTheImageAndTheTextFromStartToEndColour) {
    engine::SceneObject& o = h.GetWorld().CreateObject("Title");
    o.SetActive(false);
    auto& text = o.AddComponent<engine::Text>();
    auto& a = o.AddComponent<UIAnimator>();
    // The object carries a Text and no Image, so the tint is pointed at the text. Alpha is tinted
    // with the colour, here from 0 to 1.
    a.isImage = false;
    a.isText = a.DoColorTween = true;
    a.StartColor = {1, 0, 0, 0};
    a.EndColor = {0, 1, 0, 1};
    a.DoColorTime = 0.5f;
    o.SetActive(true);
    EXPECT_EQ(text.Color(), glm::vec4(1, 0, 0, 0));
    h.StepSeconds(0.52);
    EXPECT_EQ(text.Color(), glm::vec4(0, 1, 0, 1));
}

TEST_F(UiAnimation, DisablingDuringTheDelayCancelsThatEntranceAndEnablingStartsANewOne) {
    UIAnimator& a = Element();
    a.ScaleXY = true;
    a.delay = 1;
    a.ScaleEase = engine::Ease::Linear;
    a.GetObject().SetActive(true);
    h.StepSeconds(0.5);
    EXPECT_EQ(Scale(a), 0.0f) << "still waiting out its delay";
    a.GetObject().SetActive(false);
    // 1.5 s is longer than the whole one second delay, so a delay that survived the disabling
    // would show up here as a scale.
    h.StepSeconds(1.5);
    EXPECT_EQ(Scale(a), 0.0f) << "the cancelled entrance never scales";
    EXPECT_EQ(engine::Tweens::ActiveCount(), 0u);

    a.GetObject().SetActive(true);
    // Had the first delay resumed with its remaining 0.5 s, the scale would already be growing at
    // 0.9 s.
    h.StepSeconds(0.9);
    EXPECT_EQ(Scale(a), 0.0f) << "a fresh delay";
    // 1.25 s after enabling, the delay is over and the half second scale is under way; at 1.55 s
    // it has ended.
    h.StepSeconds(0.35);
    EXPECT_GT(Scale(a), 0.0f);
    h.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(Scale(a), 1.0f);
}

TEST_F(UiAnimation, ItRepeatsOnGameTimeAndSwitchesItsObjectOffWhenAsked) {
    engine::SceneObject& other = h.GetWorld().CreateObject("Banner");
    UIAnimator& a = Element();
    a.ScaleXY = true;
    a.ScaleTime = 0.2f;
    a.Repeating = true;
    a.RepeatingTime = 1;
    a.DisableOnComplete = true;
    a.DisableAfter = 1.5f;
    a.DisableObject = engine::Ref<engine::SceneObject>(other);
    a.GetObject().SetActive(true);
    // Enabling is time zero: the 0.2 s scale is done by 0.5 s, the replay is seen at 1.02 s, and
    // the banner is off by 1.52 s.
    h.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(Scale(a), 1.0f);
    h.StepSeconds(0.52);  // the first replay sets the start scale again
    EXPECT_LT(Scale(a), 1.0f);
    EXPECT_TRUE(other.ActiveSelf());
    h.StepSeconds(0.5);
    EXPECT_FALSE(other.ActiveSelf()) << "1.5 s after enabling";
}

TEST_F(UiAnimation, AButtonScalerKillsEveryOtherAnimationAndPulsesBetweenItsSizes) {
    engine::SceneObject& highlight = h.GetWorld().CreateObject("ModeHighlight");
    // A long tween towards 3 over 5 s has barely left 1 after 0.1 s, so a later scale under 1.2
    // tells a killed tween from a completed one, which would stand at 3.
    engine::Tweens::Scale(highlight, 3.0f, 5.0f);
    h.StepSeconds(0.1);
    ASSERT_EQ(engine::Tweens::ActiveCount(), 1u);

    engine::SceneObject& button = h.GetWorld().CreateObject("StartButton");
    auto& scaler = button.AddComponent<ButtonScaler>();
    scaler.targetButton = engine::Ref<engine::SceneObject>(button);
    h.StepFrames(1);
    EXPECT_EQ(engine::Tweens::ActiveCount(), 0u) << "the highlight's scale was killed";
    const float left = highlight.GetTransform().LocalScale().x;
    EXPECT_LT(left, 1.2f) << "and not completed";

    // after the start delay: up to the large size, down to the small one, up again
    float largest = 0, smallest = 9;
    const float x0 = button.GetTransform().LocalScale().x;
    // 84 frames are sampled: the first 48 cover the start delay and the growth, the other 36 the
    // way back down. The starting values 0 and 9 lie outside the sizes expected, so the first
    // sample of each part replaces them.
    for (int frame = 0; frame < 60 * 1.4; ++frame) {
        h.StepFrames(1);
        const float x = button.GetTransform().LocalScale().x;
        if (frame < 48)  // 0.8 s
            largest = std::max(largest, x);
        else
            smallest = std::min(smallest, x);
    }
    EXPECT_EQ(x0, 1.0f);
    EXPECT_NEAR(largest, 1.2f, 1e-3f);
    EXPECT_NEAR(smallest, 1.0f, 1e-3f);
    h.StepSeconds(0.25);
    EXPECT_GT(button.GetTransform().LocalScale().x, 1.02f) << "and up again";
    // The highlight still has the size it was left with, so its killed tween has not resumed.
    EXPECT_EQ(highlight.GetTransform().LocalScale().x, left);

    scaler.SetEnabled(false);
    h.StepSeconds(0.5);
    EXPECT_TRUE(engine::Tweens::IsTweening(&button)) << "disabling leaves the pulse running";
}

}  // namespace
}  // namespace game
