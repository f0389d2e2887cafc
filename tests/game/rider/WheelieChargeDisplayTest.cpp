// The wheelie's charge on the wheelie button and the keyboard hint, on the gameplay scene.

#include <gtest/gtest.h>

#include <algorithm>

#include "content/Scenes.h"
#include "content/scenes/HoldButton.h"
#include "content/scenes/SceneOptions.h"
#include "content/scenes/WheelieChargeDisplay.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PrefsManager.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/rider/BikeController.h"

namespace game {
namespace {

using content::WheelieChargeDisplay;

// The percentage is cut off, not rounded: 0.456 gives 45, and 0.999 gives 99, so the hint does not
// claim a full charge early. Preparing reads the same as Charged, Wheeling shows no number, and an
// empty key name drops the two spaces along with it.
TEST(WheelieHint, SaysTheKeyAndTheChargeOrThatTheWheelieIsReady) {
    const struct {
        WheelingState state;
        float charge;
        const char* key;
        const char* text;
    } cases[] = {
        {WheelingState::Charging, 0, "E", "E  WHEELIE 0%"},
        {WheelingState::Charging, 0.456f, "E", "E  WHEELIE 45%"},
        {WheelingState::Charging, 0.999f, "E", "E  WHEELIE 99%"},
        {WheelingState::Charged, 1, "E", "E  WHEELIE READY"},
        {WheelingState::Preparing, 1, "Left Shift", "Left Shift  WHEELIE READY"},
        {WheelingState::Wheeling, 0.5f, "E", "E  WHEELIE!"},
        {WheelingState::Charging, 0.3f, "", "WHEELIE 30%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WheelieChargeDisplay::HintText(c.state, c.charge, c.key), c.text) << c.text;
}

class WheelieCharge : public ::testing::Test {
  protected:
    void SetUp() override {
        // The mode and the traffic option are set ahead of LoadScene, so they are already in place
        // while the scene is built.
        PrefsManager::currentMode(2);
        *content::SceneOptions::traffic = false;
        ASSERT_TRUE(h.LoadScene(2));
        h.StepFrames(2);
        display = h.Find<WheelieChargeDisplay>();
        bike = Krel_GamePlayHandler::Instance()->bikeController.Get();
        // Checks the display's parts as well, since the helpers and tests below dereference them
        // without looking again.
        ASSERT_TRUE(display && bike && display->ring && display->button && display->hint);
    }
    float DiscAlpha() const {
        return display->button->GetObject().GetComponent<engine::Image>()->Alpha();
    }
    float DiscScale() const { return display->button->GetTransform().LocalScale().x; }

    engine::Harness h{{.registerScenes = content::RegisterScenes}};
    WheelieChargeDisplay* display = nullptr;
    BikeController* bike = nullptr;
};

TEST_F(WheelieCharge, TheRingFillsTheDimButtonBrightensAndPulsesWhenReadyThenDrains) {
    h.PressKey(engine::Key::Up);
    // A full charge takes about 20 s of riding, so after 10 s the ring is partly filled and the
    // state is still Charging.
    h.StepSeconds(10);
    EXPECT_EQ(bike->GetWheelieState(), WheelingState::Charging);
    EXPECT_NEAR(display->ring->FillAmount(), bike->GetWheelieCharge(), 1e-6f);
    EXPECT_GT(display->ring->FillAmount(), 0.3f);
    EXPECT_EQ(DiscAlpha(), display->dimAlpha) << "dim until charged";
    EXPECT_EQ(DiscScale(), 1.0f);

    // Starts at the resting scale and keeps the highest value seen over the 30 frames after
    // charging completes. Sampling once a frame can miss the exact peak, hence the tolerance of
    // 0.02 against pulseScale.
    float largest = 1;
    ASSERT_TRUE(h.StepUntil([&] { return bike->GetWheelieState() == WheelingState::Charged; }));
    for (int frame = 0; frame < 30; ++frame) {
        h.StepFrames(1);
        largest = std::max(largest, DiscScale());
    }
    EXPECT_EQ(display->ring->FillAmount(), 1.0f);
    EXPECT_EQ(DiscAlpha(), display->readyAlpha);
    EXPECT_NEAR(largest, display->pulseScale, 0.02f) << "a pulse when ready";
    EXPECT_NEAR(DiscScale(), 1.0f, 1e-3f) << "and back";

    h.PressKey(engine::Key::E);
    // About 0.6 s goes on preparation, which leaves some 2.4 s in the air. A full charge lasts
    // about 8 s, so the ring should be near 1 - 2.4 / 8 = 0.7, under the 0.8 bound.
    h.StepSeconds(3);
    EXPECT_EQ(bike->GetWheelieState(), WheelingState::Wheeling);
    EXPECT_LT(display->ring->FillAmount(), 0.8f) << "the wheelie drains the ring";
    h.ReleaseKey(engine::Key::E);
    h.StepFrames(1);
    // Letting go in the air empties the charge, and the frame just stepped may add about 1 / (60 *
    // 20) = 0.0008, so the check allows a little above zero.
    EXPECT_LT(display->ring->FillAmount(), 0.01f) << "released: empty, charging from nothing";
    EXPECT_EQ(DiscAlpha(), display->dimAlpha);
}

TEST_F(WheelieCharge, TheHintShowsOnlyWhileTheOnScreenControlsAreFadedOut) {
    h.SetPointer({640, 360}, false);  // a mouse rider: the controls are on show
    h.StepFrames(1);
    EXPECT_FALSE(display->hint->GetObject().ActiveSelf());
    h.PressKey(engine::Key::Up);  // the keyboard takes over
    // Longer than the 20 s charge, so the hint has reached its ready text by the time it is read.
    h.StepSeconds(21);
    ASSERT_TRUE(display->hint->GetObject().ActiveSelf());
    EXPECT_EQ(display->hint->GetText(), "E  WHEELIE READY");
}

}  // namespace
}  // namespace game
