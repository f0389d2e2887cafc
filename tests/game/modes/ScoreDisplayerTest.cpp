/*
 * Checks the popups that a near miss brings up: which pool slot is used, its text, place, opacity
 * and sound. Most tests raise Krel_PlayerHandler::OnNearMiss, step frames so that the displayer
 * can update, and then read its texts, icons and index directly. Slots are taken in turn beginning
 * with 1, so the first popup after a scene load is found in slot 1 and the tenth in slot 0. Tests
 * on the fixture must call StartIn first, while the two table-like tests build a new harness per
 * case and write the preferences before the scene loads.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/modes/CareerModeController.h"
#include "game/modes/Krel_UIDynamicScoreDisplayer.h"
#include "game/traffic/Krel_PlayerHandler.h"
#include "tests/game/modes/EndlessRunFixture.h"

namespace game {
namespace {

using content::GameClip;

// Both pointers refer to objects of the loaded scene, which the fixture does not own; they stay
// null until StartIn has run.
class ScorePopups : public EndlessRunFixture {
  protected:
    void StartIn(int mode) {
        Start(mode);
        popups = Krel_UIDynamicScoreDisplayer::Instance();
        ASSERT_NE(popups, nullptr);
        player = h.Find<Krel_PlayerHandler>();
    }
    /// A near miss as the scoring raises it.
    void NearMiss(float score, Side side) {
        // The assertion leaves only this helper, which keeps a null player from being dereferenced
        // in the raise below.
        ASSERT_NE(player, nullptr);
        Krel_PlayerHandler::OnNearMiss.Raise(*player, score, side);
    }
    // Valid only after StartIn and for i from 0 to poolSize - 1, since neither is checked here.
    engine::Text& Slot(int i) { return *popups->scoreTexts[i]; }
    glm::vec2 PositionOf(int i) { return Slot(i).Rect()->WorldPosition(); }

    Krel_UIDynamicScoreDisplayer* popups = nullptr;
    Krel_PlayerHandler* player = nullptr;
};

TEST_F(ScorePopups, TenInvisibleCopiesOfTheTemplateTakeTurnsFromSlotOne) {
    StartIn(2);
    EXPECT_EQ(h.FindObject("scoreText"), nullptr) << "the template itself is hidden";
    ASSERT_TRUE(popups->coinText);
    EXPECT_FALSE(popups->coinText->GetObject().ActiveInHierarchy())
        << "so is the template of the other mode";
    for (int i = 0; i < Krel_UIDynamicScoreDisplayer::poolSize; ++i) {
        ASSERT_TRUE(popups->scoreTexts[i]) << i;
        EXPECT_EQ(Slot(i).Alpha(), 0.0f) << i;
    }
    EXPECT_FALSE(popups->coinIcons[0]) << "coin icons belong to pursuit popups";
    // The index moves on before a slot is used, so ten near misses end at 0 and the eleventh
    // reuses slot 1. No frame is stepped in between: the index changes within the raise itself.
    const int expected[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1};
    for (int slot : expected) {
        NearMiss(150, Side::Left);
        EXPECT_EQ(popups->index, slot);
    }
}

TEST(ScorePopupModes, ThePopupShowsTheModesValueBesideTheCentreBySide) {
    // Points lose their fraction (150.7 gives "+150"), whereas the career row ignores the raised
    // 0.1 and shows the 0.3 held by CareerModeController. Mode 9 has to give the same kind of text
    // as mode 2.
    const struct {
        const char* what;
        int mode;
        float score;
        Side side;
        float offset;
        const char* text;
    } cases[] = {
        {"endless points, left", 2, 150.7f, Side::Left, -120, "+150"},
        {"unknown mode as endless, right", 9, 40, Side::Right, 120, "+40"},
        {"pursuit coins, centre", 0, 7, Side::Center, 0, "+7"},
        {"career combo seconds", 1, 0.1f, Side::Right, 120, "+0.3s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Harness fresh{{.registerScenes = content::RegisterScenes}};
        CareerModeController::score = 0.3f;  // what the combo left for this near miss
        PrefsManager::currentMode(c.mode);
        ASSERT_TRUE(fresh.LoadScene(2));
        fresh.StepFrames(2);
        auto* shown = Krel_UIDynamicScoreDisplayer::Instance();
        ASSERT_NE(shown, nullptr);
        auto* scorer = fresh.Find<Krel_PlayerHandler>();
        ASSERT_NE(scorer, nullptr);
        Krel_PlayerHandler::OnNearMiss.Raise(*scorer, c.score, c.side);
        fresh.StepFrames(1);
        // The first popup of a fresh scene lands in slot 1, not slot 0.
        const engine::Text& label = *shown->scoreTexts[1];
        EXPECT_EQ(label.GetText(), c.text);
        EXPECT_EQ(label.Alpha(), 1.0f);
        const glm::vec2 at = label.Rect()->WorldPosition();
        EXPECT_NEAR(at.x, shown->defPos.x + c.offset, 1e-3f);
        EXPECT_NEAR(at.y, shown->defPos.y, 1e-3f);
        const engine::Image* coin = shown->coinIcons[1].Get();
        EXPECT_EQ(coin != nullptr, c.mode == 0);
        if (coin) {
            EXPECT_EQ(coin->Alpha(), 1.0f);
        }
    }
}

TEST_F(ScorePopups, TheNewestStaysOpaqueForItsLifeTimeWhileTheOlderFadesAtOnce) {
    StartIn(2);
    NearMiss(100, Side::Left);
    h.StepSeconds(0.2);
    NearMiss(120, Side::Right);
    h.StepFrames(1);
    EXPECT_EQ(Slot(2).Alpha(), 1.0f);
    EXPECT_LT(Slot(1).Alpha(), 0.9f) << "the first starts fading with the second";
    h.StepSeconds(0.3);
    EXPECT_LT(Slot(1).Alpha(), 0.05f);
    // Together with the next step this brackets the opaque time: still 1 at about 0.9 s after the
    // second popup, nearly faded at about 1.2 s.
    h.StepSeconds(0.6);  // 0.9 s after the second
    EXPECT_EQ(Slot(2).Alpha(), 1.0f);
    h.StepSeconds(0.3);
    EXPECT_LT(Slot(2).Alpha(), 0.2f);
    EXPECT_GT(PositionOf(2).x, PositionOf(1).x) << "right of the first, passed on the left";
}

TEST_F(ScorePopups, QuickNearMissesStackOneAboveTheOtherAndALaterOneStartsAtTheCentre) {
    StartIn(2);
    const float step = popups->stackStep;
    ASSERT_GT(step, 40.0f) << "a row of popup text";
    NearMiss(100, Side::Right);
    h.StepSeconds(0.1);
    NearMiss(133, Side::Right);
    h.StepFrames(1);
    // The third popup lifts both visible ones, so slot 2 has risen by one step and slot 1 by two.
    NearMiss(200, Side::Right);
    h.StepFrames(1);
    const glm::vec2 centre = popups->defPos + glm::vec2(popups->rightOffset, 0);
    EXPECT_NEAR(PositionOf(3).y, centre.y, 1e-3f) << "the newest beside the rider";
    EXPECT_NEAR(PositionOf(2).y, centre.y + step, 1e-3f);
    EXPECT_NEAR(PositionOf(1).y, centre.y + 2 * step, 1e-3f);
    EXPECT_EQ(PositionOf(1).x, centre.x);

    // The wait separates lifting from fading: slot 3 is at zero opacity by now and must keep its
    // height when slot 4 appears.
    h.StepSeconds(2);  // every popup faded out
    NearMiss(100, Side::Left);
    h.StepFrames(1);
    EXPECT_NEAR(PositionOf(4).y, centre.y, 1e-3f);
    EXPECT_NEAR(PositionOf(3).y, centre.y, 1e-3f) << "a faded popup is not lifted";
}

TEST_F(ScorePopups, ASideBeyondCentreShowsNothingAndPlaysNothing) {
    StartIn(2);
    // The cast makes a value past Center. It must be turned away before a slot is taken, which is
    // why the index is still 0 below.
    NearMiss(150, static_cast<Side>(3));
    h.StepFrames(1);
    EXPECT_EQ(popups->index, 0);
    for (int i = 0; i < Krel_UIDynamicScoreDisplayer::poolSize; ++i)
        EXPECT_EQ(Slot(i).Alpha(), 0.0f) << i;
    EXPECT_FALSE(popups->nearMissSound);
    EXPECT_EQ(SoundsOf(GameClip::NearMiss), 0);
}

TEST(ScorePopupSound, ANearMissSoundPlaysWithEachPopupOnlyWhileSoundIsOn) {
    for (int sound : {1, 0}) {
        SCOPED_TRACE(sound);
        engine::Harness fresh{{.registerScenes = content::RegisterScenes}};
        auto& out = static_cast<engine::NullAudioBackend&>(fresh.GetAudio().Backend());
        PrefsManager::currentMode(2);
        PrefsManager::sound(sound);
        ASSERT_TRUE(fresh.LoadScene(2));
        fresh.StepFrames(2);
        // Recording starts after the start-up frames, so the log holds only clips played from here
        // on.
        out.SetRecording(true);
        auto* shown = Krel_UIDynamicScoreDisplayer::Instance();
        shown->DisplayScore(50, 0);
        fresh.StepFrames(1);
        int played = 0;
        // Each match adds 1, so the total can be compared with the preference itself: one clip for
        // 1, none for 0.
        for (const auto& s : out.Log())
            played += s.clip == content::GameClips::Name(GameClip::NearMiss);
        EXPECT_EQ(played, sound);
        EXPECT_EQ(static_cast<bool>(shown->nearMissSound), sound == 1);
        if (sound == 1) {
            EXPECT_TRUE(shown->nearMissSound->IgnoreListenerPause());
        }
    }
}

}  // namespace
}  // namespace game
