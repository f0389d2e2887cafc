/*
 * Rides a bike in a harness and checks that its drawn parts agree with the simulated state:
 * wheels, needles, digits, the wheelie pivot and the rider's pose. The shared fixture loads the
 * gameplay scene with traffic off; a test then holds keys, steps frames, and compares the
 * transforms of named child objects with values worked out anew from speed, rpm or pitch. The last
 * test needs no scene: it builds bikes of several styles directly and checks that the rider's
 * hands meet the grips.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "content/Scenes.h"
#include "content/bikes/BikeCatalog.h"
#include "content/bikes/BikeVisuals.h"
#include "content/bikes/Dashboard.h"
#include "content/bikes/RiderPose.h"
#include "content/bikes/WheelSpin.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/testing/Harness.h"
#include "game/core/PrefsManager.h"
#include "game/rider/BikeController.h"
#include "game/rider/CameraViewSwitch.h"

namespace content {
namespace {

// Brings an angle into the range -180 to 180 by dropping whole turns, so 350 becomes -10 and
// angles on either side of a full turn can be compared.
float Wrapped(float degrees) {
    return std::remainder(degrees, 360.0f);
}

// The rotation of `o` relative to its parent is a turn of `degrees` about `axis`.
void ExpectTurn(const engine::SceneObject& o, float degrees, const glm::vec3& axis,
                const std::string& what) {
    // A quaternion and its negative are the same rotation, hence the absolute value. The dot
    // product is the cosine of half the angle between them, so 0.99999 allows about half a degree.
    const glm::quat want = glm::angleAxis(glm::radians(degrees), axis);
    EXPECT_GT(std::fabs(glm::dot(o.GetTransform().LocalRotation(), want)), 0.99999f)
        << what << " at " << degrees << " degrees";
}

// The first bike of the catalog on the gameplay scene's empty road, the countdown over.
class RidingBike : public ::testing::Test {
  protected:
    // The bike is selected before the load, so the scene comes up with that choice. Traffic is
    // switched off before the fixture steps a frame, so no car gets in the way of a long ride at
    // full throttle.
    void SetUp() override {
        game::PrefsManager::selectedBike(0);
        ASSERT_TRUE(h.LoadScene(2));
        if (engine::SceneObject* traffic = h.FindObject("Traffic Pooling"))
            traffic->SetActive(false);
        h.StepFrames(2);
        bike = h.Find<game::BikeController>();
        ASSERT_NE(bike, nullptr);
        root = &bike->GetObject();
    }
    engine::SceneObject& Part(const char* path) {
        engine::SceneObject* o = root->FindChild(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }

    engine::Harness h{{.registerScenes = content::RegisterScenes}};
    game::BikeController* bike = nullptr;
    engine::SceneObject* root = nullptr;
};

TEST_F(RidingBike, WheelsRollAtTheRateTheRoadSpeedGives) {
    WheelSpin* wheels[2] = {Part("Model/FrontWheel").GetComponent<WheelSpin>(),
                            Part("Model/RearWheel").GetComponent<WheelSpin>()};
    for (WheelSpin* w : wheels) {
        ASSERT_NE(w, nullptr);
        // the rate is worked out from the wheel's real size: its axle is one radius up
        EXPECT_NEAR(w->GetTransform().LocalPosition().y, w->radius, 1e-5f);
    }
    h.PressKey(engine::Key::Up);
    float last[2] = {wheels[0]->Angle(), wheels[1]->Angle()};
    float fastest = 0;
    for (int frame = 0; frame < 600; ++frame) {
        h.StepFrames(1);
        const float speed = bike->GetSpeedMs();
        fastest = std::max(fastest, speed);
        for (int i = 0; i < 2; ++i) {
            // Both sides are wrapped because a fast wheel can pass half a turn in one frame and
            // the stored angle may start over.
            const float turned = Wrapped(wheels[i]->Angle() - last[i]);
            // Speed over radius is radians a second, 57.29578 makes that degrees, and the frame
            // step gives degrees a frame. At 30 m/s on a 0.3 m wheel: 100 rad/s, about 5730
            // degrees a second, so 95.5 degrees in a frame of 1/60 s.
            const float want = Wrapped(speed / wheels[i]->radius * 57.29578f * h.FrameStep());
            ASSERT_NEAR(turned, want, 0.05f) << "frame " << frame << " wheel " << i;
            ExpectTurn(wheels[i]->GetObject(), wheels[i]->Angle(), {1, 0, 0}, "wheel");
            last[i] = wheels[i]->Angle();
        }
    }
    EXPECT_GT(fastest, 25.0f) << "the ride got up to speed";
}

TEST_F(RidingBike, NeedlesAndReadoutsFollowTheEngine) {
    Dashboard* dash = Part("Dashboard").GetComponent<Dashboard>();
    ASSERT_NE(dash, nullptr);
    // the instruments are drawn, and their digits kept, in the seat view
    h.Find<game::CameraViewSwitch>()->Show(game::CameraView::Seat);
    const game::BikeSettings& s = bike->settings;
    ASSERT_TRUE(s.hasAnalogRpmIndicator && s.hasAnalogSpeedIndicator);
    EXPECT_GT(s.maxAnalogRpmIndicatorValue, s.engine.MaxEngineRPM) << "the limit is on the dial";
    h.PressKey(engine::Key::Up);
    int gearsSeen = 0, lastGear = -1;
    for (int frame = 0; frame < 900; ++frame) {
        // Letting go for the last 200 frames has the needles and digits checked with the throttle
        // closed too.
        if (frame == 700) h.ReleaseKey(engine::Key::Up);
        h.StepFrames(1);
        if (frame % 10 != 0) continue;
        // Linear over the dial and not clamped, as the engine's limit was found above to lie below
        // the dial's top. The speed has no such check, so its ratio is held to 0..1 and the needle
        // stops at the end mark.
        const float rpmAngle = Dashboard::needleAtZero +
                               bike->GetRpm() * (Dashboard::needleAtMax - Dashboard::needleAtZero) /
                                   s.maxAnalogRpmIndicatorValue;
        const float ratio =
            std::clamp(bike->GetSpeedKmh() / s.maxAnalogSpeedIndicatorValue, 0.0f, 1.0f);
        const float speedAngle =
            Dashboard::needleAtZero + (Dashboard::needleAtMax - Dashboard::needleAtZero) * ratio;
        ExpectTurn(Part("Dashboard/RpmNeedle"), rpmAngle, {0, 1, 0}, "rev needle");
        ExpectTurn(Part("Dashboard/SpeedNeedle"), speedAngle, {0, 1, 0}, "speed needle");
        std::string speed = std::to_string(game::BikeController::DigitalSpeed(bike->GetSpeedKmh()));
        // Padded on the left to three places, so 87 is shown as a space and 87; this holds for
        // speeds up to 999.
        speed.insert(0, 3 - speed.size(), ' ');
        EXPECT_EQ(dash->speed.Shown(), speed) << "frame " << frame;
        EXPECT_EQ(dash->gear.Shown(), std::to_string(bike->GetGear())) << "frame " << frame;
        // Starting from -1, the first sample counts as one, so a result of three means two
        // changes.
        if (bike->GetGear() != lastGear) ++gearsSeen;
        lastGear = bike->GetGear();
    }
    EXPECT_GE(gearsSeen, 3) << "the readout went through the gears";
}

// The rules pitch the bike's object about its centre; the drawn bike turns about its rear tyre,
// which stays on the road while the front wheel climbs, and lands where it rode level.
TEST_F(RidingBike, AWheelieLiftsTheFrontAboutTheRearTyreWhichStaysOnTheRoad) {
    WheelSpin* rear = Part("Model/RearWheel").GetComponent<WheelSpin>();
    const engine::SceneObject& front = Part("Model/FrontWheel");
    ASSERT_NE(rear, nullptr);
    const float radius = rear->radius;
    const glm::vec3 levelModel = Part("Model").GetTransform().LocalPosition();
    // the lowest point of the rear tyre: the axle, one radius down the bike's up axis
    auto rearContactHeight = [&] {
        // Up().y is the cosine of the pitch. With a 0.3 m radius and 60 degrees, the axle has to
        // come down to 0.15 m for the contact point to stay at 0.
        return rear->GetTransform().Position().y - radius * bike->GetTransform().Up().y;
    };
    h.PressKey(engine::Key::Up);
    ASSERT_TRUE(h.StepUntil([&] { return bike->GetWheelieState() == game::WheelingState::Charged; },
                            21 * 60));
    bike->StartWheeling();
    float highest = 0;
    for (int frame = 0; frame < 120; ++frame) {
        h.StepFrames(1);
        ASSERT_NEAR(rearContactHeight(), 0.0f, 0.01f)
            << "frame " << frame << ", " << bike->GetCurrentWheelingValue() << " degrees up";
        highest = std::max(highest, front.GetTransform().Position().y - radius);
    }
    EXPECT_GT(bike->GetCurrentWheelingValue(), 30.0f);
    EXPECT_GT(highest, 0.5f) << "the front wheel is well clear of the road";
    bike->EndWheeling();
    // The pitch is waited for until it is exactly 0; the further frame gives the drawn model time
    // to follow before its place is compared.
    ASSERT_TRUE(h.StepUntil([&] { return bike->GetCurrentWheelingValue() == 0; }, 5 * 60));
    h.StepFrames(1);
    EXPECT_NEAR(glm::distance(Part("Model").GetTransform().LocalPosition(), levelModel), 0.0f,
                1e-4f);
}

// The glove's far end, where the forearm's mesh stops.
glm::vec3 Hand(const engine::SceneObject& forearm, float length) {
    return forearm.GetTransform().TransformPoint({0, 0, length});
}

TEST_F(RidingBike, TheRiderLeansFurtherThanTheBikeTucksAtSpeedAndHoldsTheBars) {
    RiderPose* pose = Part("Rider").GetComponent<RiderPose>();
    ASSERT_NE(pose, nullptr);
    engine::SceneObject& torso = Part("Rider/Torso");
    const engine::SceneObject* grips[2] = {&Part("Handlebar/GripL"), &Part("Handlebar/GripR")};
    const engine::SceneObject* forearms[2] = {&Part("Rider/ForearmL"), &Part("Rider/ForearmR")};
    auto handsOnBars = [&](const char* when) {
        for (int side = 0; side < 2; ++side)
            EXPECT_LT(glm::distance(Hand(*forearms[side], pose->forearmLength),
                                    grips[side]->GetTransform().Position()),
                      0.01f)
                << when << ", side " << side;
    };
    // The forward part of the torso's up axis is the sine of its fold: 0 when upright, 0.5 at 30
    // degrees. The starting value is kept because the tuck is judged by how much it adds.
    const float uprightPitch = glm::dot(torso.GetTransform().Up(), glm::vec3(0, 0, 1));
    handsOnBars("at the start");

    h.PressKey(engine::Key::Up);
    h.StepSeconds(20);
    EXPECT_GT(pose->Tuck(), 0.9f);
    EXPECT_GT(glm::dot(torso.GetTransform().Up(), glm::vec3(0, 0, 1)), uprightPitch + 0.1f)
        << "folded forward over the tank";
    handsOnBars("in a tuck");

    struct Case {
        const char* name;
        engine::Key key;
        float sign;  // of the lean's sideways tilt: right is +x
    } cases[] = {{"right", engine::Key::Right, 1}, {"left", engine::Key::Left, -1}};
    for (const Case& c : cases) {
        h.PressKey(c.key);
        h.StepFrames(20);
        // The x part of an up axis grows with a tilt to the right. Multiplied by the sign, a left
        // tilt of -0.2 becomes 0.2, so one inequality serves both directions.
        const float bikeTilt = bike->GetTransform().Up().x;
        const float riderTilt = torso.GetTransform().Up().x;
        EXPECT_GT(c.sign * bikeTilt, 0.05f) << c.name;
        EXPECT_GT(c.sign * riderTilt, c.sign * bikeTilt + 0.01f) << c.name;
        handsOnBars(c.name);
        h.ReleaseKey(c.key);
        // Time to straighten up, so the left case starts from level and not from the right lean.
        h.StepFrames(60);
        EXPECT_NEAR(torso.GetTransform().Up().x, 0.0f, 0.01f) << c.name << " let go";
    }
}

// Every style's rider reaches its bars, upright and tucked, on a short and a long bike.
TEST(RiderReach, EveryStyleHoldsItsGrips) {
    // No scene is loaded: each bike is built straight into the harness's own world, from an entry
    // in which just the fields below are set.
    engine::Harness h;
    const BikeStyle styles[] = {BikeStyle::Sport,  BikeStyle::Naked,     BikeStyle::Cruiser,
                                BikeStyle::Tourer, BikeStyle::Supermoto, BikeStyle::Hyper};
    for (BikeStyle style : styles) {
        for (float length : {1.8f, 2.5f}) {
            BikeEntry entry;
            entry.bike.bikeName = "reach";
            entry.settings.engine.GearRatio = {0, 0, 3};
            entry.look.style = style;
            entry.look.length = length;
            engine::SceneObject& root = h.GetWorld().CreateObject("Bike");
            const BikeVisuals::Look look = BikeVisuals::MakeLook(entry);
            const BikeVisualParts parts =
                BikeVisuals::Build(root, look, entry.look, entry.settings, nullptr);
            // The pose is applied at both ends of the tuck without riding there. Six styles, two
            // lengths, two tucks and two sides make 48 reaches, each held to 0.01.
            for (float tuck : {0.0f, 1.0f}) {
                parts.rider.pose->Apply(tuck);
                for (const char* side : {"L", "R"}) {
                    const std::string fore = std::string("Rider/Forearm") + side;
                    const std::string grip = std::string("Handlebar/Grip") + side;
                    EXPECT_LT(
                        glm::distance(Hand(*root.FindChild(fore), parts.rider.pose->forearmLength),
                                      root.FindChild(grip)->GetTransform().Position()),
                        0.01f)
                        << "style " << static_cast<int>(style) << ", length " << length << ", tuck "
                        << tuck << ", side " << side;
                }
            }
            h.GetWorld().Destroy(root);
        }
    }
}

}  // namespace
}  // namespace content
