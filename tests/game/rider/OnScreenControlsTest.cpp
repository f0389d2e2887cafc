/*
 * Plays the gameplay scene with a pointer on the overlay's own controls, and checks how buttons,
 * keys and controllers take the bike over from each other and when the controls fade. SetUp waits
 * until the race runs and the controls are fully visible. The helpers find a control by its scene
 * object name on each call and give its screen position, its opacity or whether it is held.
 * Visibility and control type are separate: a pointer press beside the controls brings them back
 * but leaves the type alone, while a press on one also selects Buttons.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/Scenes.h"
#include "content/scenes/HoldButton.h"
#include "content/scenes/RidingControlsFade.h"
#include "content/scenes/SceneOptions.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/rider/BikeController.h"
#include "game/rider/MobileInputHandler.h"

namespace game {
namespace {

// The gameplay scene on an empty road, ridden from the start of the race with the pointer on the
// overlay's own controls, as a player with a mouse or a finger would.
class OnScreenControls : public ::testing::Test {
  public:
    void SetUp() override {
        // Cleared before the scene is loaded, so that it is built without traffic.
        content::SceneOptions::traffic = false;
        ASSERT_TRUE(h.LoadScene(2));
        RideToTheStart();
        bike = Krel_GamePlayHandler::Instance()->bikeController.Get();
        input = h.Find<MobileInputHandler>();
        fade = h.Find<content::RidingControlsFade>();
        ASSERT_NE(bike, nullptr);
        ASSERT_NE(input, nullptr);
        ASSERT_NE(fade, nullptr);
        ASSERT_EQ(Alpha("Gas"), 1.0f) << "the controls are on show when the race starts";
    }
    // Steps until the race has started and the controls' show clip has played.
    void RideToTheStart() {
        ASSERT_TRUE(h.StepUntil([] {
            // Fetched anew on every check, because there may be no handler yet and a restart
            // brings in another one.
            const Krel_GamePlayHandler* run = Krel_GamePlayHandler::Instance();
            return run && run->gameStarted;
        }));
        h.StepSeconds(0.5);
    }
    // The middle of a control on the screen, in the pixels the pointer reports.
    glm::vec2 ScreenPoint(const char* control) const {
        const engine::RectTransform* rect =
            h.FindObject(control)->GetComponent<engine::RectTransform>();
        // The rectangle is in canvas units while the pointer works in pixels, so an unconverted
        // centre could miss the control.
        return rect->GetCanvas()->CanvasToScreen(rect->WorldRect().Center());
    }
    float Alpha(const char* control) const {
        return engine::CanvasGroup::AlphaOf(*h.FindObject(control));
    }
    // Reports the button's own state whatever the control type, so it can be true while the
    // keyboard has the bike and the gas is off.
    bool Held(const char* control) const {
        return h.FindObject(control)->GetComponent<content::HoldButton>()->IsHeld();
    }

    engine::Harness h{{.registerScenes = content::RegisterScenes}};
    // These point into the loaded scene, so a test that restarts the run has to look up again what
    // it goes on using.
    BikeController* bike = nullptr;
    MobileInputHandler* input = nullptr;
    content::RidingControlsFade* fade = nullptr;
};

TEST_F(OnScreenControls, HoldingTheGasButtonAcceleratesAndAKeyPressThenTakesOver) {
    const float startSpeed = bike->GetSpeedMs();
    EXPECT_NEAR(startSpeed, bike->GetBaseSpeed(), 0.5f);
    h.SetPointer(ScreenPoint("Gas"), true);
    h.StepSeconds(7);
    EXPECT_TRUE(Held("Gas"));
    EXPECT_EQ(input->controlType, BikeControls::Buttons);
    EXPECT_TRUE(*MobileInputHandler::gasPressed);
    const float gasSpeed = bike->GetSpeedMs();
    EXPECT_GT(gasSpeed, startSpeed + 10) << "7 s on the gas leave base speed far behind";

    // the pointer stays on the gas; a key press hands the bike to the keyboard's rules
    h.PressKey(engine::Key::Right);
    // One frame is enough to change hands. Right is not a pedal key, so the gas closes although
    // the pointer still holds its button.
    h.StepFrames(1);
    EXPECT_EQ(input->controlType, BikeControls::Keyboard);
    EXPECT_FALSE(*MobileInputHandler::gasPressed) << "no gas key is held";
    EXPECT_GT(*MobileInputHandler::horizontalInput, 0.0f);
    h.StepSeconds(2);
    EXPECT_TRUE(Held("Gas"));
    EXPECT_LT(bike->GetSpeedMs(), gasSpeed) << "off the gas the bike slows";
    EXPECT_GT(bike->GetPosX(), 1.75f) << "the right arrow steers";

    h.PressKey(engine::Key::Up);
    h.StepSeconds(1);
    EXPECT_TRUE(*MobileInputHandler::gasPressed) << "the gas key opens the throttle";
}

TEST_F(OnScreenControls, AKeyOrAControllerFadesTheControlsAndThePointerBringsThemBack) {
    using Feed = std::function<void(engine::Harness&)>;
    // Each case hides the controls with one device and shows them with another. The functions only
    // set the input; the loop steps the frames, so both cases share the same timing.
    const struct {
        const char* name;
        Feed hide;
        Feed show;
    } cases[] = {
        {"keyboard, then a click beside the controls",
         [](engine::Harness& h) { h.PressKey(engine::Key::Up); },
         [](engine::Harness& h) {
             // Away from the controls, so the press shows them without working one, and the loop
             // can expect the type to stay Keyboard.
             h.SetPointer({640, 500}, true);
         }},
        {"controller, then a touch",
         [](engine::Harness& h) {
             h.GetInput().SetControllerConnected(0, true);
             h.GetInput().SetControllerAxis(0, engine::ControllerAxis::RightTrigger, 1.0f);
         },
         [](engine::Harness& h) {
             h.GetInput().BeginTouch(1, {900, 600});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.hide(h);
        // A single frame leaves the fade partway, so the opacity must lie strictly between 0 and
        // 1.
        h.StepFrames(1);
        EXPECT_FALSE(fade->IsShown());
        EXPECT_LT(Alpha("Gas"), 1.0f) << "fading from the frame the device is used";
        EXPECT_GT(Alpha("Gas"), 0.0f) << "a fade, not a cut";
        h.StepSeconds(fade->fadeTime);
        // Different controls are sampled at each stage, to show that the fade covers them together
        // and not just the gas button.
        EXPECT_EQ(Alpha("Left"), 0.0f);
        EXPECT_EQ(Alpha("Wheelie"), 0.0f);
        h.StepSeconds(3);
        EXPECT_EQ(Alpha("Brake"), 0.0f) << "hidden for as long as the device rides";

        c.show(h);
        h.StepSeconds(fade->fadeTime);
        EXPECT_TRUE(fade->IsShown());
        EXPECT_EQ(Alpha("Gas"), 1.0f);
        EXPECT_EQ(input->controlType, BikeControls::Keyboard) << "showing is not choosing";
        // put every device back to rest for the next case
        h.ReleaseKey(engine::Key::Up);
        // All devices are released whichever case ran, since releasing one that was not used does
        // no harm. The case ends with the controls shown, and the next one needs that to see its
        // fade begin.
        h.GetInput().SetControllerConnected(0, false);
        h.SetPointer({640, 500}, false);
        h.GetInput().EndTouch(1);
        h.StepFrames(2);
    }
}

TEST_F(OnScreenControls, APressWhereAFadedControlSitsShowsAndWorksIt) {
    h.PressKey(engine::Key::Down);
    h.StepSeconds(1);
    ASSERT_EQ(Alpha("Gas"), 0.0f);
    // Released before the pointer goes down, so that no held key competes with the press.
    h.ReleaseKey(engine::Key::Down);
    h.SetPointer(ScreenPoint("Gas"), true);
    // One frame has to do it all: the invisible button takes the press, selects its type, opens
    // the gas and starts the controls showing.
    h.StepFrames(1);
    EXPECT_TRUE(Held("Gas"));
    EXPECT_EQ(input->controlType, BikeControls::Buttons);
    EXPECT_TRUE(*MobileInputHandler::gasPressed);
    EXPECT_TRUE(fade->IsShown());
}

// A rider at the keyboard who restarts the run keeps riding with the keys and without the
// controls in the way.
TEST_F(OnScreenControls, ARunThatStartsAtTheKeyboardStartsWithTheControlsHidden) {
    h.PressKey(engine::Key::Up);
    h.StepFrames(1);
    Krel_GamePlayHandler::Instance()->RestartGame();
    RideToTheStart();
    // The restart replaces the scene and its handler, so the pointer from SetUp must not be used
    // any more.
    input = h.Find<MobileInputHandler>();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->controlType, BikeControls::Keyboard);
    EXPECT_TRUE(*MobileInputHandler::gasPressed) << "the held key still works the new run";
    // RideToTheStart has waited past the time in which the controls would normally appear, so zero
    // means that they stayed hidden.
    EXPECT_EQ(Alpha("Gas"), 0.0f);
}

}  // namespace
}  // namespace game
