/*
 * Plays the menu scene through clicks on named objects, then checks what is shown, which
 * preferences were stored and which events were raised. Open stores the progress, subscribes to
 * the event hub and loads scene 1; the tests then click and step time, because a panel change
 * completes only after its clip. Menu events are kept as text in events, while design->sent holds
 * the design events. Preferences and game constants are static, so a value the menu needs at its
 * start has to be set before Open.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Text.h"
#include "game/core/GameConstants.h"
#include "game/core/GameEvents.h"
#include "game/core/PrefsManager.h"
#include "tests/game/core/SentDesignEvents.h"

namespace game {
namespace {

// The menu scene as the player finds it, with the stored progress a test gives it.
class MenuScene : public ::testing::Test {
  protected:
    // The handler captures this, while the hub is reached through a static call, so it has to go
    // before the fixture's members do.
    ~MenuScene() override { GameEvents::Raised().Remove(this); }

    // The handler is added before the scene loads, so that the opening "menu_panel
    // panel=main_menu" is already recorded.
    void Open(int runsPlayed, int careerLevel = 0) {
        PrefsManager::numOfTimesUserHasPlayed(runsPlayed);
        PrefsManager::currentFakeCareerLevel(careerLevel);
        GameEvents::Raised().Add(this, [this](std::string_view name, GameEvents::Fields fields) {
            // With start position 0, rfind can match only at the beginning, which makes this a
            // prefix test.
            if (name.rfind("menu_", 0) != 0) return;
            std::string line(name);
            for (const EventField& f : fields) {
                line.append(" ").append(f.key).append("=");
                // Numbers are cut to whole ones, so a mode of 2.0 is written as "mode=2". Any
                // other field must hold a string_view, or std::get throws.
                if (const auto* d = std::get_if<double>(&f.value))
                    line.append(std::to_string(static_cast<int>(*d)));
                else
                    line.append(std::get<std::string_view>(f.value));
            }
            events.push_back(line);
        });
        ASSERT_TRUE(h.LoadScene(1));
        h.StepFrames(1);
    }
    // A missing object counts as not shown, so false alone does not prove that the object exists.
    bool Shown(std::string_view name) const {
        const engine::SceneObject* o = h.FindObject(name);
        return o && o->ActiveInHierarchy();
    }
    std::string TextOf(std::string_view name) const {
        const engine::SceneObject* o = h.FindObject(name);
        const engine::Text* text = o ? o->GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : "(none)";
    }
    bool Sent(std::string_view event) const {
        for (const std::string& e : design->sent)
            if (e == event) return true;
        return false;
    }
    int ActiveScene() { return h.GetWorld().Scenes().ActiveSceneIndex(); }
    /// Start on the main menu, then the panel switch and the highlight's delay.
    void OpenModesFromMainMenu() {
        // Needs at least three stored runs; with fewer, Start goes to a police run and mode
        // selection does not open.
        ASSERT_TRUE(h.ClickButton("StartButton"));
        h.StepSeconds(0.5 + 0.6);
    }

    // Declared before design, so the harness is built first and destroyed after it.
    engine::Harness h{{.registerScenes = content::RegisterScenes}};
    std::unique_ptr<SentDesignEvents> design = std::make_unique<SentDesignEvents>();
    std::vector<std::string> events;
};

TEST_F(MenuScene, TheFirstThreeRunsGoStraightToAPoliceRunAndLaterOnesToModeSelection) {
    const struct {
        int played;
        // The values 2 and 3 stand on either side of the limit.
        bool police;
    } cases[] = {{0, true}, {2, true}, {3, false}, {40, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.played);
        h.LoadScene(0);  // leave the menu, so the next one starts afresh
        events.clear();
        design->sent.clear();
        // Mode 2 is a marker: the police start overwrites it with 0, while the way to mode
        // selection leaves it alone.
        PrefsManager::currentMode(2);
        Open(c.played);
        EXPECT_TRUE(Shown("MainMenuCanvas"));
        EXPECT_FALSE(Shown("BackButton"));
        ASSERT_TRUE(h.ClickButton("StartButton"));
        const std::string suffix = std::to_string(c.played);
        // The suffix is the stored number of runs: with 2 the event ending in "Num_2" must be
        // there, with 3 the one ending in "Num_3" must not.
        EXPECT_EQ(Sent("Initially_PoliceMode_Started_Num_" + suffix), c.police);
        EXPECT_EQ(Shown("Pell_Loading"), c.police);
        EXPECT_EQ(PrefsManager::currentMode(), c.police ? 0 : 2);
        EXPECT_TRUE(Shown("MainMenuCanvas"));  // leaving waits for the hide clip
        h.StepSeconds(0.6);
        EXPECT_EQ(Shown("ModeSelectionCanvas"), !c.police);
        EXPECT_EQ(Shown("BackButton"), !c.police);
        EXPECT_EQ(Sent("Mode_Selection_Opened"), !c.police);
        EXPECT_EQ(Shown("MainMenuCanvas"), c.police);
    }
}

TEST_F(MenuScene, ThePoliceStartLoadsAPoliceRunThroughTheLoadingPanel) {
    Open(1);
    ASSERT_TRUE(h.ClickButton("StartButton"));
    EXPECT_EQ(ActiveScene(), 1);
    ASSERT_TRUE(h.StepUntil([&] { return ActiveScene() == 2; }, 1200));
    EXPECT_EQ(PrefsManager::currentMode(), 0);
    // Comparing the whole list also proves that no mode selection panel was reported on the way.
    EXPECT_EQ(events, (std::vector<std::string>{"menu_panel panel=main_menu",
                                                "menu_start mode=0 from=main_menu"}));
}

TEST_F(MenuScene, EndlessIsLockedBelowTheTenthCareerLevel) {
    const struct {
        int level;
        bool locked;
        // The text is the stored level plus one, padded to two digits: 8 reads "09" and is still
        // locked, 9 reads "10" and is open.
        const char* text;
    } cases[] = {{0, true, "01"}, {8, true, "09"}, {9, false, "10"}, {30, false, "31"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        h.LoadScene(0);
        // Starting from mode 1 makes a refused click visible: the mode stays 1 and the career
        // outline stays on.
        PrefsManager::currentMode(1);
        Open(3, c.level);
        OpenModesFromMainMenu();
        EXPECT_EQ(TextOf("CareerLevelText"), c.text);
        EXPECT_EQ(Shown("EndlessButtonLock"), c.locked);
        // The click's own result is part of the check: a locked button must refuse it.
        EXPECT_EQ(h.ClickButton("EndlessButton"), !c.locked);
        EXPECT_EQ(PrefsManager::currentMode(), c.locked ? 1 : 2);
        EXPECT_EQ(Shown("EndlessSelectionOutline"), !c.locked);
        EXPECT_EQ(Shown("CareerSelectionOutline"), c.locked);
    }
}

TEST_F(MenuScene, TheTopBarAndTheModeFiguresShowTheStoredProgress) {
    PrefsManager::numOfCoins(1234);
    PrefsManager::numOfDiamonds(7);
    PrefsManager::escapeTimes(4);
    PrefsManager::endlessHighScore(123);
    Open(3, 0);
    EXPECT_EQ(TextOf("CoinsText"), "1234");
    EXPECT_EQ(TextOf("DiamondsText"), "7");
    EXPECT_EQ(TextOf("PlayerLevelText"), "LEVEL 01");
    OpenModesFromMainMenu();
    // Escapes are padded to two digits, so 4 reads "04"; the high score of 123 already has three.
    EXPECT_EQ(TextOf("EscapesText"), "04");
    EXPECT_EQ(TextOf("HighscoreText"), "123");
}

TEST_F(MenuScene, AChosenModeIsStoredAtOnceAndHighlightedAfterTheOpeningClip) {
    PrefsManager::currentMode(1);
    Open(3);
    ASSERT_TRUE(h.ClickButton("StartButton"));
    // This is 1.0 s after the click, when the canvas is open but the outline is not; the next 0.1
    // s completes the 1.1 s that OpenModesFromMainMenu waits.
    h.StepSeconds(0.5 + 0.5);  // the switch, then most of the highlight's delay
    EXPECT_TRUE(Shown("ModeSelectionCanvas"));
    EXPECT_FALSE(Shown("CareerSelectionOutline"));
    h.StepSeconds(0.1);
    EXPECT_TRUE(Shown("CareerSelectionOutline"));

    ASSERT_TRUE(h.ClickButton("PolicePursuitButton"));
    // No time is stepped after the click, so the stored mode and the outline must change within
    // it; only the button's scale is given time.
    EXPECT_EQ(PrefsManager::currentMode(), 0);
    EXPECT_TRUE(Shown("PoliceSelectionOutline"));
    EXPECT_FALSE(Shown("CareerSelectionOutline"));
    EXPECT_TRUE(Sent("PolicePursuit_Mode_Bttn_Clicked"));
    h.StepSeconds(0.55);
    EXPECT_FLOAT_EQ(h.FindObject("PolicePursuitButton")->GetTransform().LocalScale().x, 1.1f);
    EXPECT_FLOAT_EQ(h.FindObject("CareerButton")->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(MenuScene, ComingBackFromARunOpensModeSelectionWhoseBackLeadsToTheMainMenu) {
    // Set before Open, because the menu uses the flag up as it starts: it is false again right
    // afterwards.
    GameConstants::isOpenModeSelection = true;
    Open(5);
    EXPECT_FALSE(*GameConstants::isOpenModeSelection);
    EXPECT_TRUE(Shown("ModeSelectionCanvas"));
    EXPECT_FALSE(Shown("MainMenuCanvas"));
    EXPECT_TRUE(Shown("BackButton"));

    ASSERT_TRUE(h.ClickButton("BackButton"));
    EXPECT_TRUE(Shown("ModeSelectionCanvas"));
    h.StepSeconds(0.6);
    EXPECT_FALSE(Shown("ModeSelectionCanvas"));
    EXPECT_TRUE(Shown("MainMenuCanvas"));
    EXPECT_FALSE(Shown("BackButton"));

    // the back button's listener went back with the panel: opening again adds one, not two
    OpenModesFromMainMenu();
    ASSERT_TRUE(h.ClickButton("BackButton"));
    h.StepSeconds(0.6);
    EXPECT_TRUE(Shown("MainMenuCanvas"));
    // The main menu is reported first even when mode selection opens at once. After that come one
    // entry for each back and one for the reopening, five in all.
    EXPECT_EQ(events, (std::vector<std::string>{
                          "menu_panel panel=main_menu", "menu_panel panel=mode_selection",
                          "menu_panel panel=main_menu", "menu_panel panel=mode_selection",
                          "menu_panel panel=main_menu"}));
}

TEST_F(MenuScene, StartOnModeSelectionStoresTheModeAndLoadsTheRunThroughTheLoadingPanel) {
    // Three runs and level 9 are the lowest values that reach mode selection and unlock endless.
    Open(3, 9);
    OpenModesFromMainMenu();
    ASSERT_TRUE(h.ClickButton("EndlessButton"));
    ASSERT_TRUE(h.ClickButton("ModeStartButton"));
    EXPECT_TRUE(Shown("Pell_Loading"));
    EXPECT_EQ(ActiveScene(), 1);
    EXPECT_TRUE(Sent("ModeSelection_Start_Bttn_Clicked"));
    ASSERT_TRUE(h.StepUntil([&] { return ActiveScene() == 2; }, 1200));
    EXPECT_EQ(PrefsManager::currentMode(), 2);
    EXPECT_EQ(events.back(), "menu_start mode=2 from=mode_selection");
}

}  // namespace
}  // namespace game
