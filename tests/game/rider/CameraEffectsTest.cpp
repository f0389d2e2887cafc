// The chase camera's field of view, the speed shake and the crash tumble.

#include <gtest/gtest.h>

#include "engine/testing/Harness.h"
#include "game/rider/CameraCrashEffect.h"
#include "game/rider/CameraFollow.h"
#include "game/rider/CameraShaker.h"

namespace game {
namespace {

// Checks three camera behaviours: a field of view computed from speed alone, a shake that follows
// speed or is started by hand, and a timed tumble after a crash. The rig tests each make one
// component at a known local place, drive it frame by frame, and compare its transform with that
// place.
TEST(CameraFollow, FieldOfViewWidensWithSpeedUpToSeventy) {
    struct Case {
        float speed, fov;
    };
    for (const Case& c :
         {Case{0, 60}, Case{5.6f, 60.18648f}, Case{150, 64.995f}, Case{300.3f, 70}, Case{1000, 70}})
        EXPECT_NEAR(CameraFollow::FieldOfViewFor(c.speed), c.fov, 1e-3f) << c.speed << " m/s";
}

class CameraRigTest : public ::testing::Test {
  protected:
    template <typename T>
    T& Make(const char* name) {
        engine::SceneObject& o = h.GetWorld().CreateObject(name);
        // Away from the origin, so that returning to this place can be told from being reset to
        // zero.
        o.GetTransform().SetLocalPosition({0, 1.5f, -3});
        T& c = o.AddComponent<T>();
        h.StepFrames(1);
        return c;
    }
    engine::Harness h;
};

TEST_F(CameraRigTest, TheShakerRunsOnlyAboveAThirdOfTheTopSpeed) {
    CameraShaker& s = Make<CameraShaker>("Shaker");
    // The last speed is exactly a third of 40, which must not shake yet; 13.4 below is just over
    // 13.33 and does.
    for (float speed : {0.0f, 10.0f, 40.0f / 3}) {
        s.FollowSpeed(speed, 40);
        h.StepFrames(2);
        EXPECT_FALSE(s.IsShaking()) << speed;
        EXPECT_EQ(s.GetTransform().LocalPosition(), glm::vec3(0, 1.5f, -3));
    }
    s.FollowSpeed(13.4f, 40);
    h.StepFrames(2);
    EXPECT_TRUE(s.IsShaking());
    const glm::vec3 off = s.GetTransform().LocalPosition() - glm::vec3(0, 1.5f, -3);
    EXPECT_LE(std::abs(off.x), CameraShaker::speedShakeIntensity);
    EXPECT_EQ(off.z, 0);
    // No frame is stepped before the checks, so the call itself has to stop the shake.
    s.FollowSpeed(10, 40);
    EXPECT_FALSE(s.IsShaking()) << "stopped at once";
    EXPECT_FALSE(s.keepShaking);
}

TEST_F(CameraRigTest, ReleasingTheShakeRestoresThePlace) {
    CameraShaker& s = Make<CameraShaker>("Shaker");
    s.StartShake(0.2f);
    h.StepFrames(3);
    s.SetShaking(false);
    h.StepFrames(2);
    EXPECT_FALSE(s.IsShaking());
    EXPECT_EQ(s.GetTransform().LocalPosition(), glm::vec3(0, 1.5f, -3));
}

TEST_F(CameraRigTest, ACrashTumblesAboutTenEightyDegreesInOneAndAHalfSeconds) {
    CameraCrashEffect& e = Make<CameraCrashEffect>("CrashEffect");
    e.PlayCrash();
    // Starts with the turn PlayCrash has already made; the loop adds one `spinX` per frame while
    // the tumble lasts.
    float turned = e.spinX;
    int frames = 0;
    while (e.IsTumbling() && frames < 600) {
        h.StepFrames(1);
        if (e.IsTumbling() || e.t >= e.tumbleDuration) turned += e.IsTumbling() ? e.spinX : 0;
        ++frames;
    }
    // 1080 degrees in 1.5 s is 720 a second, or 12 a frame at 60 frames per second, so the
    // tolerance is about one frame's turn.
    EXPECT_NEAR(turned, 1080, 720.0f / 60 + 0.1f);
    EXPECT_NEAR(frames * h.FrameStep(), 1.5f, 2 * h.FrameStep());
    const glm::quat left = e.GetTransform().LocalRotation();
    h.StepFrames(10);
    EXPECT_EQ(e.GetTransform().LocalRotation(), left) << "stays where the tumble left it";

    e.PlayCrash();
    EXPECT_TRUE(e.IsTumbling());
    EXPECT_LT(e.t, 0.1f) << "a second crash starts afresh";
    e.ResetCam();
    EXPECT_FALSE(e.IsTumbling());
    EXPECT_EQ(e.GetTransform().LocalPosition(), glm::vec3(0, 1.5f, -3));
    EXPECT_EQ(e.GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0));
}

}  // namespace
}  // namespace game
