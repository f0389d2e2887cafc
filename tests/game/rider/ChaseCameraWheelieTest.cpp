// The chase camera through a whole wheelie on the gameplay scene's own bike: the road stays in
// view because the camera stays above it and never takes the bike's pitch, while the wheelie's
// dip, lift and sideways shift still reach it.

#include <gtest/gtest.h>

#include <algorithm>

#include "content/Scenes.h"
#include "content/scenes/SceneOptions.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/testing/Harness.h"
#include "game/core/PrefsManager.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/rider/BikeController.h"
#include "game/rider/CameraFollow.h"

namespace game {
namespace {

// Signed pitch in degrees (positive looks down), from the engine's [0, 360) Euler angles.
float PitchOf(const engine::Transform& t) {
    const float x = t.EulerAngles().x;
    return x > 180 ? x - 360 : x;
}

struct WheelieTrack {
    float lowestAboveRoad = 1e9f, highestAboveRoad = -1e9f;
    float lowestPitch = 1e9f, highestPitch = -1e9f;
    float highestBikeLift = 0;       // the bike's own pitch-up, degrees
    float dipDuringPreparation = 0;  // lowest wheelieHeightTarget while preparing
    float widestShift = 0;           // largest |oldStrafeX| while wheeling
    bool wheeled = false;
};

class ChaseCameraWheelie : public ::testing::Test {
  protected:
    void SetUp() override {
        PrefsManager::currentMode(2);             // endless: no clock to end the run
        *content::SceneOptions::traffic = false;  // an open road: nothing to crash into
        ASSERT_TRUE(h.LoadScene(2));
        h.StepFrames(2);
        bike = h.Find<BikeController>();
        ASSERT_NE(bike, nullptr);
        follow = bike->GetComponent<CameraFollow>();
        ASSERT_NE(follow, nullptr);
        camera = &Krel_GamePlayHandler::Instance()->mainCamera->GetTransform();
    }

    void Sample(WheelieTrack& t) const {
        const float above = camera->Position().y - bike->GetPosition().y;
        t.lowestAboveRoad = std::min(t.lowestAboveRoad, above);
        t.highestAboveRoad = std::max(t.highestAboveRoad, above);
        t.lowestPitch = std::min(t.lowestPitch, PitchOf(*camera));
        t.highestPitch = std::max(t.highestPitch, PitchOf(*camera));
        t.highestBikeLift = std::max(t.highestBikeLift, bike->GetCurrentWheelingValue());
        if (bike->GetWheelieState() == WheelingState::Preparing)
            t.dipDuringPreparation = std::min(t.dipDuringPreparation, follow->wheelieHeightTarget);
        if (bike->GetWheelieState() == WheelingState::Wheeling) {
            t.wheeled = true;
            t.widestShift = std::max(t.widestShift, std::abs(follow->oldStrafeX));
        }
    }

    engine::Harness h{{.seed = 5, .registerScenes = content::RegisterScenes}};
    BikeController* bike = nullptr;
    CameraFollow* follow = nullptr;
    engine::Transform* camera = nullptr;
};

TEST_F(ChaseCameraWheelie, TheCameraStaysAboveTheRoadAndLevelThroughAWholeWheelie) {
    h.PressKey(engine::Key::Up);
    h.StepSeconds(21);  // a fresh charge takes 20 s
    ASSERT_EQ(bike->GetWheelieState(), WheelingState::Charged);
    const float levelPitch = PitchOf(*camera);

    h.PressKey(engine::Key::E);
    WheelieTrack track;
    // preparation, the whole charge (about 8.3 s) and the front wheel coming down again
    for (int frame = 0; frame < 12 * 60; ++frame) {
        h.StepFrames(1);
        Sample(track);
    }
    h.ReleaseKey(engine::Key::E);

    ASSERT_TRUE(track.wheeled);
    EXPECT_EQ(bike->GetWheelieState(), WheelingState::Charging) << "the charge ran out";
    EXPECT_GT(track.highestBikeLift, 35.0f) << "the bike itself pitched right up";
    EXPECT_GT(track.lowestAboveRoad, CameraFollow::minRoadClearance - 1e-3f);
    EXPECT_GT(track.lowestAboveRoad, 2.0f) << "no more than the preparation's dip below 2.3 m";
    EXPECT_LT(track.highestAboveRoad, 2.3f + 36 * follow->wheelieHeightCoeff + 0.05f);
    EXPECT_GT(track.highestAboveRoad, 2.3f + 0.1f) << "the wheelie lifts the camera";
    EXPECT_NEAR(track.dipDuringPreparation, -0.1f, 0.03f) << "the preparation's dip";
    EXPECT_GT(track.widestShift, 0.06f) << "the wheelie's sideways shift";
    // the bike's roll still tilts the view a little; its 36 degrees of pitch never do
    EXPECT_NEAR(track.lowestPitch, levelPitch, 1.0f);
    EXPECT_NEAR(track.highestPitch, levelPitch, 1.0f);
}

}  // namespace
}  // namespace game
