/*
 * Rides the gameplay scene's bike with simulated keys and controller input, then checks the
 * wheelie state, the steering and the pedals. SetUp leaves the bike in Charged, so each test
 * begins with a wheelie ready to use. The wheelie tests read their result from the bike, while the
 * steering test reads the static values of MobileInputHandler. Inputs stay as set until a test
 * changes them, and frames are stepped before each result is read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/Scenes.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/testing/Harness.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/rider/BikeController.h"
#include "game/rider/MobileInputHandler.h"

namespace game {
namespace {

// The gameplay scene on an empty road, its bike ridden until its wheelie is charged.
class DesktopInput : public ::testing::Test {
  public:
    void SetUp() override {
        ASSERT_TRUE(h.LoadScene(2));
        // Switched off before the first frame is stepped, so the road stays empty during the long
        // charge.
        if (engine::SceneObject* traffic = h.FindObject("Traffic Pooling"))
            traffic->SetActive(false);
        h.StepFrames(2);
        bike = Krel_GamePlayHandler::Instance()->bikeController.Get();
        ASSERT_NE(bike, nullptr);
        ChargeWheelie();
    }
    /// Rides on until the wheelie is Charged (20 s from empty).
    void ChargeWheelie() {
        // The limit is counted in frames: 21 * 60 = 1260, one second more than the charge needs at
        // 60 frames a second.
        ASSERT_TRUE(h.StepUntil([&] { return bike->GetWheelieState() == WheelingState::Charged; },
                                21 * 60));
    }
    // Uses controller slot 1 where Axis uses slot 0, so the button has to work from a controller
    // that is not the first.
    void Pad(engine::ControllerButton button, bool down) {
        h.GetInput().SetControllerConnected(1, true);
        h.GetInput().SetControllerButton(1, button, down);
    }
    void Axis(engine::ControllerAxis axis, float value) {
        h.GetInput().SetControllerConnected(0, true);
        h.GetInput().SetControllerAxis(0, axis, value);
    }

    engine::Harness h{{.registerScenes = content::RegisterScenes}};
    BikeController* bike = nullptr;
};

TEST_F(DesktopInput, EachWheelieControlLiftsOnPressAndLetsGoOnRelease) {
    struct Case {
        std::string name;
        // Presses on true and releases on false. It reaches the fixture through a base reference,
        // which is why the fixture's members are public: a test's derived class could not use
        // protected ones that way.
        std::function<void(DesktopInput&, bool)> hold;
    };
    const Case cases[] = {
        {"E",
         [](DesktopInput& t, bool down) {
             down ? t.h.PressKey(engine::Key::E) : t.h.ReleaseKey(engine::Key::E);
         }},
        {"left shift",
         [](DesktopInput& t, bool down) {
             down ? t.h.PressKey(engine::Key::LeftShift) : t.h.ReleaseKey(engine::Key::LeftShift);
         }},
        {"south button",
         [](DesktopInput& t, bool down) { t.Pad(engine::ControllerButton::South, down); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before ended in Charging, so the next one has to wait for a full charge; the
        // first case finds it ready from SetUp.
        ChargeWheelie();
        ASSERT_TRUE(h.StepUntil([&] { return bike->GetCurrentWheelingValue() == 0; }, 120))
            << "the front wheel is down again";
        c.hold(*this, true);
        h.StepFrames(2);
        EXPECT_EQ(bike->GetWheelieState(), WheelingState::Preparing);
        h.StepSeconds(0.7);
        EXPECT_EQ(bike->GetWheelieState(), WheelingState::Wheeling);
        c.hold(*this, false);
        h.StepFrames(2);
        EXPECT_EQ(bike->GetWheelieState(), WheelingState::Charging) << "released in the air";
    }
}

TEST_F(DesktopInput, TheWheelieLastsUntilTheLastHeldControlIsReleased) {
    h.PressKey(engine::Key::E);
    h.StepFrames(2);
    h.PressKey(engine::Key::LeftShift);
    h.StepFrames(2);
    h.ReleaseKey(engine::Key::E);
    h.StepFrames(2);
    // Only six frames have passed since E went down, so the bike is still preparing, and the shift
    // key alone keeps it there.
    EXPECT_EQ(bike->GetWheelieState(), WheelingState::Preparing);
    h.ReleaseKey(engine::Key::LeftShift);
    h.StepFrames(2);
    EXPECT_EQ(bike->GetWheelieState(), WheelingState::Charged) << "let go before lifting: kept";
}

TEST_F(DesktopInput, TheControllerSteersWithTheLeftStickAndPedalsWithTheTriggers) {
    Axis(engine::ControllerAxis::LeftX, 0.1f);  // inside the dead zone
    h.StepFrames(10);
    EXPECT_FLOAT_EQ(*MobileInputHandler::horizontalInput, 0.0f);
    Axis(engine::ControllerAxis::LeftX, -0.5f);
    Axis(engine::ControllerAxis::RightTrigger, 1.0f);
    h.StepSeconds(1);
    EXPECT_NEAR(*MobileInputHandler::horizontalInput, -0.5f, 0.01f) << "half a stick, half a lock";
    EXPECT_TRUE(*MobileInputHandler::gasPressed);
    EXPECT_FALSE(*MobileInputHandler::brakePressed);
    Axis(engine::ControllerAxis::RightTrigger, 0.0f);
    Axis(engine::ControllerAxis::LeftTrigger, 0.8f);
    // The stick is still at -0.5, so a mere sum with the key would give about 0.5 and miss the 0.9
    // expected below.
    h.PressKey(engine::Key::D);  // a key wins over the stick
    h.StepSeconds(1);
    EXPECT_GT(*MobileInputHandler::horizontalInput, 0.9f);
    EXPECT_FALSE(*MobileInputHandler::gasPressed);
    EXPECT_TRUE(*MobileInputHandler::brakePressed);
}

}  // namespace
}  // namespace game
