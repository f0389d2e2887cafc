/*
 * Rides the bike in the gameplay scene with simulated keys and controller buttons after steering,
 * gas and wheelie have been rebound in RideControls. Input is observed at two depths: the values
 * held by MobileInputHandler, and the bike's own position, speed and wheelie state. The tests bind
 * first, try the former control and expect no effect, then try the new one and expect the bike to
 * respond.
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
#include "game/rider/RideControls.h"

namespace game {
namespace {

using engine::InputBinding;
using engine::Key;

// The gameplay scene on an empty road, with the riding controls as a player remapped them.
class RemappedControls : public ::testing::Test {
  public:
    void SetUp() override {
        ASSERT_TRUE(h.LoadScene(2));
        // With no cars about, a collision cannot slow or shift the bike in the middle of a
        // measurement.
        if (engine::SceneObject* traffic = h.FindObject("Traffic Pooling"))
            traffic->SetActive(false);
        h.StepSeconds(4);  // past the countdown: the bike rides
        bike = Krel_GamePlayHandler::Instance()->bikeController.Get();
        ASSERT_NE(bike, nullptr);
    }
    static void Bind(RideAction action, std::vector<InputBinding> controls) {
        RideControls::Current().Bind(size_t(action), controls);
    }
    float X() const { return bike->GetTransform().Position().x; }

    engine::Harness h{{.registerScenes = content::RegisterScenes}};
    BikeController* bike = nullptr;
};

TEST_F(RemappedControls, ARemappedKeySteersTheBikeAndTheOldOneNoLonger) {
    struct Case {
        const char* name;
        RideAction action;
        Key newKey, oldKey;
        // Multiplying by the sign lets one comparison serve both directions: moving left from x
        // 2.0 to 1.5 gives -0.5 * -1 = 0.5, which passes the 0.3 bound.
        float way;  // -1 left, +1 right
    } cases[] = {{"left on J", RideAction::Left, Key::J, Key::Left, -1},
                 {"right on L", RideAction::Right, Key::L, Key::D, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bind(c.action, {InputBinding::OfKey(c.newKey)});
        h.StepSeconds(1.5);  // the last case's steering settles
        const float start = X();
        h.PressKey(c.oldKey);
        h.StepSeconds(0.5);
        h.ReleaseKey(c.oldKey);
        EXPECT_NEAR(X(), start, 0.05f) << "the key that was the default steers nothing";
        h.PressKey(c.newKey);
        h.StepSeconds(0.5);
        // Read while the key is still held, because the input value belongs to the pressed state.
        EXPECT_GT(*MobileInputHandler::horizontalInput * c.way, 0.9f);
        h.ReleaseKey(c.newKey);
        h.StepSeconds(0.3);
        EXPECT_GT((X() - start) * c.way, 0.3f) << "the bike moved that way";
    }
}

TEST_F(RemappedControls, ARemappedKeyAcceleratesAndAControllerButtonLiftsTheWheelie) {
    Bind(RideAction::Gas, {InputBinding::OfKey(Key::I)});
    Bind(RideAction::Wheelie, {InputBinding::OfButton(engine::ControllerButton::East)});
    // Speed with no gas applied. The old key must not raise it, so after a second of Up the speed
    // may be at most this plus a small tolerance.
    const float coasting = bike->GetSpeedMs();
    h.PressKey(Key::Up);  // gas no more
    h.StepSeconds(1);
    h.ReleaseKey(Key::Up);
    EXPECT_FALSE(*MobileInputHandler::gasPressed);
    const float before = bike->GetSpeedMs();
    EXPECT_LE(before, coasting + 0.01f);
    h.PressKey(Key::I);
    h.StepSeconds(1);
    EXPECT_TRUE(*MobileInputHandler::gasPressed);
    EXPECT_GT(bike->GetSpeedMs(), before + 1.0f) << "I is the gas now";
    h.ReleaseKey(Key::I);

    // The limit is 1260 frames, 21 s at 60 frames a second, which leaves about a second to spare
    // over the charge time.
    ASSERT_TRUE(h.StepUntil([&] { return bike->GetWheelieState() == WheelingState::Charged; },
                            60 * 21))
        << "the wheelie charges in about 20 s of riding";
    h.GetInput().SetControllerConnected(0, true);
    h.GetInput().SetControllerButton(0, engine::ControllerButton::South, true);
    h.StepFrames(2);
    EXPECT_NE(bike->GetWheelieState(), WheelingState::Preparing) << "the south button lifts no more";
    // South is still held here, so the change to Preparing can come from East alone. Two frames
    // are far less than the 0.6 s of preparation, so the bike has not yet moved on to Wheeling.
    h.GetInput().SetControllerButton(0, engine::ControllerButton::East, true);
    h.StepFrames(2);
    EXPECT_EQ(bike->GetWheelieState(), WheelingState::Preparing);
}

}  // namespace
}  // namespace game
