/*
 * Drives the loading panel from being switched on to the arrival of the next scene. The fixture
 * registers two scenes and builds the panel inactive in the first, so a test sets its parameters
 * and then activates it. One test steps a bar by hand to measure its fill time, while the others
 * let the harness run frames and watch the text, the flags and the active scene. The raw pointers
 * kept by the fixture refer to objects of scene 0 and are meant for use while that scene is
 * active.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/core/Pell_Loading.h"

namespace game {
namespace {

// Scene 0 holds the switched-off panel with its bar and text; scene 1 is the target.
class Loading : public ::testing::Test {
  protected:
    // Loading scene 0 runs Build, which fills the pointers below; the ASSERT stops a test from
    // going on with null ones.
    void SetUp() override {
        h.RegisterScene(0, "from", [this](engine::World& w) { Build(w); });
        h.RegisterScene(1, "to", [](engine::World& w) { w.CreateObject("Arrived"); });
        ASSERT_TRUE(h.LoadScene(0));
    }

    void Build(engine::World& w) {
        engine::Canvas& canvas = engine::UiFactory::CreateCanvas(w, "Canvas");
        engine::Image& bar =
            engine::UiFactory::CreateImage(canvas.GetObject(), "Filler", "white", glm::vec4(1.0f));
        bar.type = engine::ImageType::Filled;
        engine::Text& text = engine::UiFactory::CreateText(canvas.GetObject(), "Percent", "");
        panel = &w.CreateObject("Pell_Loading", &canvas.GetObject());
        // Switched off before the component is added, so the panel does not start before its
        // references and a test's parameters are in place.
        panel->SetActive(false);
        loading = &panel->AddComponent<Pell_Loading>();
        loading->m_loadingFiller = engine::Ref<engine::Image>(bar);
        loading->m_loadingPercentageText = engine::Ref<engine::Text>(text);
        filler = &bar;
        percent = &text;
    }

    bool Arrived() { return h.GetWorld().Scenes().ActiveSceneIndex() == 1; }

    engine::Harness h;
    engine::SceneObject* panel = nullptr;
    Pell_Loading* loading = nullptr;
    engine::Image* filler = nullptr;
    engine::Text* percent = nullptr;
};

TEST_F(Loading, WithTheTargetPastFullFromTheStartTheBarFillsInTheExpectedTime) {
    struct Case {
        float speedFactor;
        double seconds;
    };
    // The times are about 116 and 354 frames at 60 a second, and the tolerance of 0.05 seconds
    // allows three frames either way.
    for (Case c : {Case{3, 1.93}, Case{1, 5.9}}) {
        SCOPED_TRACE(c.speedFactor);
        engine::SceneObject& idle = h.GetWorld().CreateObject("Idle panel");
        idle.SetActive(false);  // no load: the bar alone, stepped by hand at 60 frames a second
        auto& bar = idle.AddComponent<Pell_Loading>();
        bar.m_loadingFiller = engine::Ref<engine::Image>(*filler);
        bar.m_loadingPercentageText = engine::Ref<engine::Text>(*percent);
        // Both cases draw on the same image, so the second would otherwise start from the full bar
        // left by the first.
        filler->SetFillAmount(0);
        bar.speedFactor = c.speedFactor;
        bar.progress_ = 1.05f;
        bar.AllowLerp = true;
        int frames = 0;
        float before = 0;
        // The frame cap, about 33 seconds, ends the loop if the flag is never raised; the time
        // check then fails instead of the test hanging.
        while (!bar.onceFlag && frames < 2000) {
            before = bar.Fill();
            bar.AdvanceBar(1.0f / 60);
            ++frames;
        }
        EXPECT_NEAR(frames / 60.0, c.seconds, 0.05);
        // The fill before the last step was still no higher than releaseFill, so the flag went up
        // on the first step past it and not some frames late.
        EXPECT_LE(before, Pell_Loading::releaseFill);
        EXPECT_FLOAT_EQ(filler->FillAmount(), 1.0f);
        EXPECT_EQ(percent->GetText(), "100%");
        EXPECT_FALSE(bar.AllowLerp);
    }
}

TEST_F(Loading, TheTextReads100PercentBeforeTheSceneIsReleased) {
    loading->UpdateParemeters(1, 3, 0.5f);
    panel->SetActive(true);
    EXPECT_EQ(percent->GetText(), "0%");
    // Stops 0.05 seconds short of the 0.5 second delay, when the bar must not have begun to move.
    h.StepSeconds(0.45);
    EXPECT_FALSE(loading->AllowLerp);  // still inside the delay
    int framesAt100BeforeRelease = 0;
    ASSERT_TRUE(h.StepUntil(
        [&] {
            // Asked first because the text and the panel belong to scene 0 and must not be read
            // once scene 1 is active.
            if (Arrived()) return true;
            // Counts frames on which the player can see 100% while the release flag is still down;
            // at least one is required.
            if (percent->GetText() == "100%" && !loading->onceFlag) ++framesAt100BeforeRelease;
            return false;
        },
        600));
    EXPECT_GT(framesAt100BeforeRelease, 0);
    EXPECT_NE(h.FindObject("Arrived"), nullptr);
}

TEST_F(Loading, SwitchingThePanelOnAgainResetsTheBarAndStartsANewLoad) {
    loading->UpdateParemeters(1, 1, 0);
    panel->SetActive(true);
    // At speed 1 the full bar takes about 5.9 seconds, so 1.5 seconds leaves it partly filled with
    // the load still pending, which gives the reset something to clear.
    h.StepSeconds(1.5);
    ASSERT_GT(loading->Fill(), 0.1f);
    ASSERT_FALSE(Arrived());
    panel->SetActive(false);
    panel->SetActive(true);
    // No frame is stepped after reactivation, so the reset has to happen within SetActive itself.
    EXPECT_FLOAT_EQ(filler->FillAmount(), 0.0f);
    EXPECT_EQ(percent->GetText(), "0%");
    EXPECT_EQ(loading->asyncOperation, nullptr);
    EXPECT_FLOAT_EQ(loading->nLerp, 0.0f);
    ASSERT_TRUE(h.StepUntil([&] { return Arrived(); }, 1200));
}

TEST_F(Loading, ATargetThatNamesNoSceneIsReportedAndThePanelStaysUp) {
    // Capturing starts before the panel is switched on, so an error logged during activation is
    // caught too.
    engine::LogCapture log;
    loading->UpdateParemeters(7, 3, 0);
    panel->SetActive(true);
    h.StepSeconds(1);
    const std::vector<std::string> errors = log.Texts({}, engine::LogLevel::Error);
    // Exactly one error after a full second of frames: the bad index is reported once and not on
    // every frame.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("sceneToBeLoadedIndex 7"), std::string::npos);
    EXPECT_EQ(h.GetWorld().Scenes().ActiveSceneIndex(), 0);
    EXPECT_EQ(percent->GetText(), "0%");
}

}  // namespace
}  // namespace game
