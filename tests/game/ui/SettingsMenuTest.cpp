/*
 * Exercises the settings and mode panels from outside: a headless harness loads the built scenes,
 * clicks buttons by name, taps keys and sets controller buttons, and the results are read back
 * from scene objects, PrefsManager and MobileInputHandler. Scene 1 shows the main menu and scene 2
 * is a run. A control choice travels from the clicked button into the stored preference, and from
 * there into the run's input as a pinned control type. The pinned and last used controls are
 * static, so tests that stand for a new process reset them before loading the run.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/Scenes.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiFocusSystem.h"
#include "game/core/GameConstants.h"
#include "game/core/PrefsManager.h"
#include "game/core/ReferencesManager.h"
#include "game/rider/MobileInputHandler.h"

namespace game {
namespace {

// The menu scene of a player past the first three runs, with the settings panel over it.
class SettingsMenu : public ::testing::Test {
  protected:
    // The play count is stored before the load, so the scene starts with it in place. The helper
    // returns void because ASSERT_TRUE can only be used in such functions.
    void OpenMenu() {
        PrefsManager::numOfTimesUserHasPlayed(3);
        ASSERT_TRUE(h.LoadScene(1));
        h.StepFrames(2);
    }
    bool Shown(std::string_view name) const {
        // A missing object counts as not shown, and so does an active one under an inactive
        // parent.
        const engine::SceneObject* o = h.FindObject(name);
        return o && o->ActiveInHierarchy();
    }
    std::string Focused() const {
        // The system's current button counts only if it also reports itself focused; otherwise the
        // answer is "(none)".
        const engine::Button* b = engine::UiFocusSystem::Current()->Focused();
        return b && b->Focused() ? b->GetObject().Name() : "(none)";
    }
    /// The control buttons whose highlight shows, by name.
    std::string Highlighted() const {
        // Names are joined without a separator, so equality with one name also proves that no
        // second highlight shows; with none showing the result is empty.
        std::string shown;
        for (const char* name : {"AutomaticControlButton", "ButtonsControlButton",
                                 "TiltControlButton", "KeyboardControlButton"}) {
            const engine::SceneObject* button = h.FindObject(name);
            for (size_t i = 0; button && i < button->ChildCount(); ++i)
                if (button->Child(i)->Name() == "Highlight" && button->Child(i)->ActiveSelf())
                    shown += name;
        }
        return shown;
    }
    // Call this only after scene 2 is loaded, as the registry and its input controller are
    // dereferenced at once.
    MobileInputHandler& RunInput() { return *ReferencesManager::Instance()->inputController.Get(); }
    // One frame down and one frame up make every call a separate press; without the released
    // frame, two calls in a row would look like one held button.
    void Pad(engine::ControllerButton button) {
        h.GetInput().SetControllerButton(0, button, true);
        h.StepFrames(1);
        h.GetInput().SetControllerButton(0, button, false);
        h.StepFrames(1);
    }

    engine::Harness h{{.registerScenes = content::RegisterScenes}};
};

TEST_F(SettingsMenu, TheMainMenusSettingsButtonOpensThePanelWithoutPausingAndBackClosesIt) {
    OpenMenu();
    ASSERT_FALSE(Shown("SettingsCanvas"));
    ASSERT_TRUE(h.ClickButton("SettingsButton"));
    EXPECT_TRUE(Shown("SettingsCanvas"));
    EXPECT_FALSE(Shown("HomeButton")) << "home and restart belong to a run";
    h.StepSeconds(0.5);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(*GameConstants::isGamePaused);
    h.TapKey(engine::Key::Escape);
    h.StepSeconds(0.6);
    EXPECT_FALSE(Shown("SettingsCanvas"));
    EXPECT_TRUE(Shown("MainMenuCanvas"));
}

// The choice made in the menu is stored, and a later run (a new process: nothing pinned yet)
// rides with it whatever device is used.
TEST_F(SettingsMenu, TheControlChoicePersistsAndReachesTheRunsInput) {
    // The first three rows pin a type that the later key tap must not change. Automatic stores 0
    // and pins nothing, so there the tap itself selects Keyboard.
    const struct {
        const char* button;
        int stored;
        bool pinned;
        BikeControls afterAKey;
    } cases[] = {
        {"ButtonsControlButton", 1, true, BikeControls::Buttons},
        {"TiltControlButton", 2, true, BikeControls::Tilt},
        {"KeyboardControlButton", 3, true, BikeControls::Keyboard},
        {"AutomaticControlButton", 0, false, BikeControls::Keyboard},
    };
    // The tilt row needs a sensor: without one, its button is not shown.
    h.GetInput().SetAccelerometerPresent(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        OpenMenu();
        ASSERT_TRUE(h.ClickButton("SettingsButton"));
        ASSERT_TRUE(h.ClickButton(c.button));
        EXPECT_EQ(PrefsManager::controlChoice(), c.stored);
        EXPECT_EQ(Highlighted(), c.button);

        // With both statics cleared, the stored number is all the run has to go by.
        MobileInputHandler::pinnedControls->reset();
        MobileInputHandler::lastUsedControls->reset();
        ASSERT_TRUE(h.LoadScene(2));
        h.StepFrames(2);
        EXPECT_EQ(MobileInputHandler::IsPinned(), c.pinned);
        h.TapKey(engine::Key::Left);
        EXPECT_EQ(RunInput().controlType, c.afterAKey);
    }
}

TEST_F(SettingsMenu, ChangingTheChoiceInTheRunReachesTheInputAtOnce) {
    ASSERT_TRUE(h.LoadScene(2));
    h.StepFrames(2);
    // This makes Keyboard the device last used, which the final check expects to return once the
    // pin is lifted.
    h.TapKey(engine::Key::Left);
    ASSERT_EQ(RunInput().controlType, BikeControls::Keyboard);
    ASSERT_TRUE(h.ClickButton("PauseButton"));
    h.StepFrames(1);
    EXPECT_FALSE(Shown("TiltControlButton")) << "no accelerometer, no tilt";
    ASSERT_TRUE(h.ClickButton("ButtonsControlButton"));
    EXPECT_EQ(RunInput().controlType, BikeControls::Buttons);
    EXPECT_TRUE(MobileInputHandler::IsPinned());
    ASSERT_TRUE(h.ClickButton("AutomaticControlButton"));
    EXPECT_FALSE(MobileInputHandler::IsPinned());
    EXPECT_EQ(RunInput().controlType, BikeControls::Keyboard) << "back to the device last used";
}

TEST_F(SettingsMenu, AStoredChoiceOutOfRangeOrWithoutItsSensorIsAutomatic) {
    // -1 and 9 lie outside the stored choices 0 to 3; 2 is tilt, a valid number, but this test
    // gives the harness no accelerometer.
    for (int stored : {-1, 2, 9}) {
        SCOPED_TRACE(stored);
        PrefsManager::controlChoice(stored);
        MobileInputHandler::pinnedControls->reset();
        ASSERT_TRUE(h.LoadScene(2));
        h.StepFrames(2);
        EXPECT_FALSE(MobileInputHandler::IsPinned());
        ASSERT_TRUE(h.ClickButton("PauseButton"));
        h.StepFrames(1);
        EXPECT_EQ(Highlighted(), "AutomaticControlButton");
        // Leaves the paused run before the next value is stored.
        h.LoadScene(0);
    }
}

// The menus answer the keyboard and a controller: a visible focus, moved, pressed and backed out.
TEST_F(SettingsMenu, MenuFocusMovesAndPressesWithKeysAndAController) {
    // Starting from mode 1 makes the later change to 0 visible.
    PrefsManager::currentMode(1);
    OpenMenu();
    EXPECT_EQ(Focused(), "(none)");
    h.TapKey(engine::Key::Down);
    EXPECT_EQ(Focused(), "StartButton") << "the first key shows the focus where it starts";
    h.TapKey(engine::Key::Down);
    EXPECT_EQ(Focused(), "GarageButton");
    // Up returns from GarageButton to StartButton, so Return presses start.
    h.TapKey(engine::Key::Up);
    h.TapKey(engine::Key::Return);
    h.StepSeconds(0.5 + 0.6);
    ASSERT_TRUE(Shown("ModeSelectionCanvas"));
    EXPECT_NE(Focused(), "(none)") << "the focus follows into the next panel";

    h.GetInput().SetControllerConnected(0, true);
    // The repeated left step expects the focus to stay on the leftmost button, not wrap round.
    const struct {
        engine::ControllerButton pad;
        const char* to;
    } steps[] = {{engine::ControllerButton::DpadLeft, "PolicePursuitButton"},
                 {engine::ControllerButton::DpadLeft, "PolicePursuitButton"},
                 {engine::ControllerButton::DpadRight, "CareerButton"},
                 {engine::ControllerButton::DpadLeft, "PolicePursuitButton"}};
    // Twelve tabs at most, so a button that is never reached fails the assertion below and does
    // not loop forever.
    for (int i = 0; i < 12 && Focused() != "CareerButton"; ++i) h.TapKey(engine::Key::Tab);
    ASSERT_EQ(Focused(), "CareerButton") << "Tab reaches every button of the panel";
    for (const auto& s : steps) {
        Pad(s.pad);
        EXPECT_EQ(Focused(), s.to);
    }
    Pad(engine::ControllerButton::South);
    EXPECT_EQ(PrefsManager::currentMode(), 0) << "south chose police pursuit";
    Pad(engine::ControllerButton::East);
    h.StepSeconds(0.6);
    EXPECT_TRUE(Shown("MainMenuCanvas")) << "east went back";
    EXPECT_FALSE(Shown("ModeSelectionCanvas"));

    h.GetInput().SetPointerPosition({10, 10});
    h.StepFrames(1);
    EXPECT_EQ(Focused(), "(none)") << "the mouse hides the focus";
    ASSERT_TRUE(h.ClickButton("SettingsButton")) << "and clicks as ever";
}

}  // namespace
}  // namespace game
