// The bike meeting traffic: crash or slow hit by speed, the push-out, blinking, the stall reset,
// the career revive, and stop and resume, on a bike with its trigger volume in a physics world;
// and the road-segment markers its volume reports.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/audio/SoundManagerSetup.h"
#include "content/traffic/TrafficLayers.h"
#include "content/traffic/TrafficVehicles.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/Harness.h"
#include "game/core/GameplayCanvasesManager.h"
#include "game/core/PrefsManager.h"
#include "game/core/ReferencesManager.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/rider/BikeController.h"
#include "game/rider/MobileInputHandler.h"
#include "game/rider/PlayerBikeProperties.h"
#include "game/rider/PlayerCollider.h"
#include "game/traffic/Krel_TrafficCar.h"
#include "game/world/RoadSegmentRespawnCollider.h"
#include "tests/game/audio/HeardCues.h"

namespace game {
namespace {

// Checks how the bike reacts to traffic, stalls, stops and road markers, in a world built afresh
// for each test. The constructor sets up physics, layers and the crash panel, then makes a bike
// with a child trigger volume and a car parked far away. A test sets speeds, hands a collider
// straight to PlayerCollider or lets the physics step find the contact, then reads the outcome
// from BikeController, the game state, the panel and the raised events. Pedals, game state and
// events are static and outlive the fixture, so tests let the gas go and remove their handlers
// before they end.
class BikeCrash : public ::testing::Test {
  protected:
    /// A bike of power `power` (60: a top speed of 55.2 m/s).
    explicit BikeCrash(float power = 60) {
        engine::World& world = harness.GetWorld();
        // Adds a physics world only when the harness has not supplied one; otherwise `physics`
        // stays null.
        if (!world.GetSubsystem<engine::PhysicsWorld>()) {
            physics = std::make_unique<engine::PhysicsWorld>();
            world.AddSubsystem(*physics);
        }
        // The layers are registered before MakeBike assigns one of them to the trigger volume.
        content::TrafficLayers::Register();
        // Mode 2 is the starting point for every test here, in which a crash leaves the run
        // Finished; the career test switches to mode 1 itself.
        PrefsManager::currentMode(2);

        engine::SceneObject& registry = world.CreateObject("References");
        auto& canvases = registry.AddComponent<GameplayCanvasesManager>();
        panel = &world.CreateObject("Crash Panel");
        // Hidden at first, so finding it active later shows that the crash opened it.
        panel->SetActive(false);
        canvases.crashCanvas = panel;
        registry.AddComponent<ReferencesManager>().gameplayCanvasesManager = &canvases;

        MakeBike(world, power);
        MakeCar(world);
        harness.StepFrames(1);  // the bike derives its performance
    }

    // Builds the bike as a parent with two children: "Model", whose renderer Visible() looks up by
    // name, and "Volume", which carries the trigger box and the PlayerCollider. The parent stays
    // inactive until the settings, record and links are all in place.
    void MakeBike(engine::World& world, float power) {
        bikeObject = &world.CreateObject("Bike");
        bikeObject->SetActive(false);  // configured before it comes to life
        bikeObject->GetTransform().SetPosition({1.75f, 0.0f, 0.0f});
        PlayerBike record;
        record.powerBase = power;
        bikeObject->AddComponent<PlayerBikeProperties>(record);
        BikeSettings settings;
        // The first two entries are not driving gears, so the lowest driving gear has index 2,
        // which the stall test expects after a reset.
        settings.engine.GearRatio = {0.0f, 0.0f, 2.6f, 1.9f, 1.5f, 1.2f, 1.0f};
        // These match the trigger box below: 0.4 is half its width of 0.8, and 1.0 is half its
        // length of 2.0.
        settings.halfWidth = 0.4f;
        settings.frontLength = 1.0f;
        bike = &bikeObject->AddComponent<BikeController>(settings);
        engine::SceneObject& model = world.CreateObject("Model", bikeObject);
        model.AddComponent<engine::MeshRenderer>(engine::MeshBuilder::Box({0.6f, 1.2f, 2.0f}),
                                                 std::make_shared<engine::Material>("bike"));
        engine::SceneObject& volume = world.CreateObject("Volume", bikeObject);
        volume.SetTag("Player");
        volume.SetLayer(content::TrafficLayers::player);
        // Half the box's height of 1.2, so the volume stands on the road instead of sinking into
        // it.
        volume.GetTransform().SetLocalPosition({0.0f, 0.6f, 0.0f});
        auto& box = volume.AddComponent<engine::BoxCollider>();
        box.SetTrigger(true);
        box.SetSize({0.8f, 1.2f, 2.0f});
        collider = &volume.AddComponent<PlayerCollider>();
        collider->bikeController = bike;
        bikeObject->SetActive(true);
    }

    // Builds one car from a vehicle shape and parks it well off the bike's path, so that it meets
    // the bike only when a test moves it there.
    void MakeCar(engine::World& world) {
        const content::VehicleShape shape{.name = "Car",
                                          .size = {1.8f, 1.45f, 4.5f},
                                          .maximumSpeed = 14.0f,
                                          .wheelRadius = 0.33f};
        engine::SceneObject& o = world.Instantiate(content::TrafficVehicles::Build(shape),
                                                   {30.0f, 0.02f, 500.0f}, glm::quat(1, 0, 0, 0));
        car = o.GetComponent<Krel_TrafficCar>();
        car->SetEnabled(false);  // it stands where the test puts it
        // Kinematic, so that gravity and contacts cannot shift it from where PlaceCar puts it.
        car->GetComponent<engine::Rigidbody>()->SetKinematic(true);
    }

    /// Puts the car's body on the bike (its centre `dz` ahead and `dx` beside the bike).
    void PlaceCar(float dz, float dx = 0.0f) {
        const glm::vec3 p = bike->GetPosition();
        car->GetTransform().SetPosition({p.x + dx, 0.02f, p.z + dz});
    }
    /// The car's body starts touching the bike's volume, as the physics step reports it.
    void Touch(float dz, float dx = 0.0f) {
        PlaceCar(dz, dx);
        // Called directly, so no frame passes between the placing and the response: speeds set
        // just before are the ones the collision sees.
        collider->OnTriggerEnter(*car->bodyCollider);
    }
    // Back to the parking place from MakeCar, so that the frames stepped afterwards do not bring a
    // second contact.
    void MoveCarAway() { car->GetTransform().SetPosition({30.0f, 0.02f, 500.0f}); }
    /// Full throttle until the bike goes at `speed` m/s; the gas is let go again.
    void RideUpTo(float speed) {
        MobileInputHandler::gasPressed = true;
        // At most 3600 frames, a minute at 60 per second. EXPECT rather than ASSERT, so the gas is
        // released below even when the speed is not reached.
        EXPECT_TRUE(harness.StepUntil([&] { return bike->GetSpeedMs() >= speed; }, 3600));
        MobileInputHandler::gasPressed = false;
    }

    bool Visible() const {
        return bikeObject->FindChild("Model")->GetComponent<engine::MeshRenderer>()->Enabled();
    }

    // Declared before the harness and therefore destroyed after it: the world refers to this
    // object as a subsystem and must go first.
    std::unique_ptr<engine::PhysicsWorld> physics;
    engine::Harness harness;
    engine::SceneObject* bikeObject = nullptr;
    engine::SceneObject* panel = nullptr;
    BikeController* bike = nullptr;
    PlayerCollider* collider = nullptr;
    Krel_TrafficCar* car = nullptr;
};

// Tests both sides of the limit. With a top speed of 55.2 m/s a third is 18.4, still a slow hit,
// while 55.2 / 2.999 is about 18.406 and crashes. The crash case has to come last, because the
// checks after the loop look at the state it leaves behind.
TEST_F(BikeCrash, ATouchAboveAThirdOfTopSpeedCrashesAtOrBelowIsASlowHit) {
    // Confirms that the performance has been derived; with a top speed of zero both cases would
    // ride at the same speed.
    ASSERT_GT(bike->GetMaxSpeed(), 30.0f);
    struct Case {
        const char* name;
        float divisor;  // speed = top speed / divisor
        bool crash;
    } cases[] = {{"exactly a third", 3.0f, false}, {"just above", 2.999f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        harness.StepFrames(40);  // any blinking is over
        bike->SetSpeedForTest(bike->GetMaxSpeed() / c.divisor);
        car->SetSpeed(5.0f);
        Touch(1.0f);
        MoveCarAway();
        EXPECT_EQ(bike->GetIfCrashed(), c.crash);
        EXPECT_EQ(bike->HasHitVehicle(), !c.crash);
        // The closing speed is taken without its sign: 18.4 against the car's 5 gives 13.4.
        EXPECT_FLOAT_EQ(collider->relativeSpeed, std::fabs(bike->GetMaxSpeed() / c.divisor - 5.0f));
    }
    EXPECT_EQ(*Krel_GamePlayHandler::gameState, GameState::Finished);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_FALSE(Visible());
    EXPECT_EQ(bike->GetSpeedMs(), 0.0f);
    const glm::vec3 at = bike->GetPosition();
    // An overlap from the side, the kind that pushes a running bike clear, must not move a crashed
    // one.
    Touch(0.0f, 0.8f);
    EXPECT_EQ(bike->GetPosition(), at) << "contacts are ignored while crashed";
}

// Unlike the tests that use Touch, this one leaves the contact to the physics step, so it also
// covers the layers, the trigger flag and the bodies.
TEST_F(BikeCrash, TheBikesVolumeMeetsTheCarThroughThePhysicsStep) {
    // 0.4 of the top speed is about 22 m/s, above the crash limit of 18.4; the gas is held
    // afterwards so that the bike does not slow below it.
    RideUpTo(0.4f * bike->GetMaxSpeed());
    MobileInputHandler::gasPressed = true;
    // With the bike reaching 1 m forward and the car about 2.25 m back, the gap is some 2.75 m:
    // about 8 frames at 22 m/s, well within the 30 allowed.
    PlaceCar(6.0f);
    car->SetSpeed(0.0f);
    EXPECT_TRUE(harness.StepUntil([&] { return bike->GetIfCrashed(); }, 30));
    MobileInputHandler::gasPressed = false;
}

// A bike with a top speed of 91.2 m/s, so every touch below is a slow one.
class FastBikeCrash : public BikeCrash {
  protected:
    FastBikeCrash() : BikeCrash(160) {}
};

// `side` names where the bike is as seen from the car: with `dx` at -0.8 the car lies to the
// bike's left, so the bike is hit on the car's Right. `left` is the speed the bike has left after
// the hit.
TEST_F(FastBikeCrash, SlowHitsTakeTheCarsSpeedAndPushTheBikeClear) {
    struct Case {
        const char* name;
        float bikeSpeed;
        float carSpeed;
        float dz;
        float dx;
        BikeHitPosition side;
        float left;
    } cases[] = {
        {"faster bike from behind", 25.0f, 20.0f, 3.0f, 0.0f, BikeHitPosition::Back, 16.0f},
        {"carried along on the right", 10.0f, 30.0f, 0.0f, -0.8f, BikeHitPosition::Right, 14.0f},
        {"carried along on the left", 10.0f, 30.0f, 0.0f, 0.8f, BikeHitPosition::Left, 14.0f},
    };
    // A third of this is over 30 m/s, and the quickest bike below goes at 25, so no case can turn
    // into a crash.
    ASSERT_GT(bike->GetMaxSpeed(), 90.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MoveCarAway();
        harness.StepFrames(40);
        bike->SetSpeedForTest(c.bikeSpeed);
        car->SetSpeed(c.carSpeed);
        Touch(c.dz, c.dx);
        EXPECT_EQ(bike->GetVehicleHitLocation(), c.side);
        EXPECT_FLOAT_EQ(bike->GetSpeedMs(), c.left);
        // The bike moves itself each frame; a push-out that changed only the transform could be
        // undone here.
        harness.StepFrames(1);
        const glm::vec3 b = bike->GetPosition();
        const glm::vec3 carAt = car->GetTransform().Position();
        // From behind, the gap is measured along the road. The half metre leaves room for the
        // frame just ridden, about 0.27 m at 16 m/s.
        if (c.side == BikeHitPosition::Back) {
            EXPECT_LT(b.z + bike->GetFrontLength(), carAt.z - car->settings.frontLength + 0.5f)
                << "the push-out survives the next frame";
        } else {
            // The centres started only 0.8 m apart, less than the car's half width of 0.9 alone,
            // so passing needs a real sideways push.
            EXPECT_GT(std::fabs(b.x - carAt.x), car->settings.halfWidth + bike->GetHalfWidth());
        }
        EXPECT_EQ(b.y, 0.0f);
    }
}

TEST_F(BikeCrash, BlinkingLastsAbout1Point8SecondsAndEndsRunning) {
    car->SetSpeed(20.0f);
    Touch(0.0f, 0.8f);                                      // at the bike's base speed: a slow hit
    // Set after the touch, so that the loop can end only when the blinking itself puts the state
    // back to Running.
    Krel_GamePlayHandler::gameState = GameState::Finished;  // whatever it was, it ends Running
    int changes = 0;
    bool last = Visible();
    int frames = 0;
    while (*Krel_GamePlayHandler::gameState != GameState::Running && frames < 600) {
        harness.StepFrames(1);
        ++frames;
        if (Visible() != last) ++changes, last = Visible();
    }
    // fifteen waits of 0.12 s; each ends on the first frame past it, so at 60 frames per
    // second a wait takes 8 frames
    EXPECT_GE(frames / 60.0f, 1.8f);
    EXPECT_LE(frames / 60.0f, 2.0f + 1 / 60.0f);
    EXPECT_TRUE(Visible());
    EXPECT_EQ(changes, 0) << "renderers stay on while the run is Finished";

    MoveCarAway();
    Touch(0.0f, 0.8f);
    MoveCarAway();
    changes = 0;
    last = Visible();
    // 120 frames are the whole run of blinking: fifteen waits of 8 frames. The state is Running
    // this time, so the renderers do switch.
    for (int i = 0; i < 120; ++i) {
        harness.StepFrames(1);
        if (Visible() != last) ++changes, last = Visible();
    }
    EXPECT_EQ(changes, 14) << "off, on, off ... on: seven blinks";
}

// Beyond the road's edge the bike returns to x = 1.75, the lane it was made in; nearer in, it
// keeps its place. The cases put the edge between 7.0, which stays, and 7.5, which does not, on
// either side of the road.
TEST_F(BikeCrash, AStallFarOffTheRoadComesBackAtTheLane) {
    struct Case {
        float x;
        float after;
    } cases[] = {{8.0f, 1.75f}, {-7.5f, 1.75f}, {5.0f, 5.0f}, {7.0f, 7.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        bikeObject->GetTransform().SetPosition({c.x, 0.0f, 40.0f});
        bike->Crash();
        bike->ResetBike(false);
        EXPECT_FLOAT_EQ(bike->GetPosition().x, c.after);
        EXPECT_FALSE(bike->GetIfCrashed());
        EXPECT_FLOAT_EQ(bike->GetSpeedMs(), bike->GetBaseSpeed());
        EXPECT_EQ(bike->GetGearIndex(), 2);
        // One more frame shows that the controller has taken over the new place and does not steer
        // back to the old one.
        harness.StepFrames(1);
        EXPECT_FLOAT_EQ(bike->GetPosition().x, c.after) << "it rides on from where it came back";
    }
}

// Brackets the two-second delay: still crashed after 1.9 s, riding again after 2.1 s.
TEST_F(BikeCrash, CareerCrashRevivesTwoSecondsLaterWhereItCrashed) {
    PrefsManager::currentMode(1);
    RideUpTo(0.4f * bike->GetMaxSpeed());
    Touch(1.0f);
    MoveCarAway();
    ASSERT_TRUE(bike->GetIfCrashed());
    const float crashZ = bike->GetPosition().z;
    harness.StepSeconds(1.9);
    EXPECT_TRUE(bike->GetIfCrashed());
    harness.StepSeconds(0.2);
    EXPECT_FALSE(bike->GetIfCrashed());
    EXPECT_EQ(*Krel_GamePlayHandler::gameState, GameState::Running);
    EXPECT_FALSE(panel->ActiveSelf());
    // The metre allows for the short ride between the revive and this check.
    EXPECT_NEAR(bike->GetPosition().z, crashZ, 1.0f);
    // As long as a full run of blinking, so that visibility is checked once it has settled.
    harness.StepSeconds(2.0);
    EXPECT_TRUE(Visible());
}

TEST_F(BikeCrash, StopGameKeepsTheVolumeLiveAndResumeRidesOn) {
    int police = 0;
    // The handler refers to the local counter while the event is static, so it has to be removed
    // before the test returns.
    PlayerCollider::onPlayerEnteredPolicePursuitTrigger.Add(this, [&] { ++police; });
    RideUpTo(20.0f);
    bike->StopGame();
    EXPECT_FALSE(bike->Enabled());
    EXPECT_EQ(bike->GetSpeedMs(), 0.0f);
    EXPECT_EQ(*Krel_GamePlayHandler::gameState, GameState::Finished);
    const float z = bike->GetPosition().z;
    harness.StepFrames(10);
    EXPECT_EQ(bike->GetPosition().z, z);

    engine::SceneObject& police_car = harness.GetWorld().CreateObject("Police");
    police_car.SetTag("PoliceCar");
    police_car.AddComponent<engine::Rigidbody>().SetKinematic(true);
    police_car.GetTransform().SetPosition(bike->GetPosition());
    auto& box = police_car.AddComponent<engine::BoxCollider>();
    box.SetTrigger(true);
    box.SetSize({2.0f, 2.0f, 4.0f});
    // The contact has to come through the physics step, since the controller is disabled and
    // nothing calls the collider by hand.
    harness.StepFrames(1);
    EXPECT_EQ(police, 1) << "the trigger volume still reports while stopped";

    bike->ResumeGame();
    EXPECT_TRUE(bike->Enabled());
    EXPECT_EQ(*Krel_GamePlayHandler::gameState, GameState::Running);
    harness.StepFrames(10);
    EXPECT_GT(bike->GetPosition().z, z);
    PlayerCollider::onPlayerEnteredPolicePursuitTrigger.Remove(this);
}

// The steps run in order on one bike, each from the state the last one left: the stop follows a
// crash, and the resume follows the stop. No frame is stepped between them, so the cues must be
// raised within the calls themselves.
TEST_F(BikeCrash, CrashHitStopAndResumeSoundThroughTheSoundManager) {
    SoundManager& sound = content::SoundManagerSetup::Build(harness.GetWorld());
    harness.StepFrames(1);
    struct Step {
        const char* name;
        void (*act)(BikeController&, Krel_TrafficCar&);
        std::vector<std::string> cues;
        float bikeVolume;
    } steps[] = {
        {"slow hit",
         [](BikeController& b, Krel_TrafficCar& c) { b.HitTrafficSlowly(c, 2.0f); },
         {"PlaySlowHit", "PlayHorn"},
         1.0f},
        {"crash",
         [](BikeController& b, Krel_TrafficCar&) { b.Crash(); },
         {"StopBikeSound", "PlayCrash"},
         1.0f},
        {"stop",
         [](BikeController& b, Krel_TrafficCar&) { b.StopGame(); },
         {"StopBikeSound", "StopTicking"},
         0.0f},
        {"resume",
         [](BikeController& b, Krel_TrafficCar&) { b.ResumeGame(); },
         {"PlayBikeIdle"},
         1.0f},
    };
    HeardCues heard;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act(*bike, *car);
        EXPECT_EQ(heard.Take(), s.cues);
        EXPECT_EQ(sound.bikeSource->Volume(), s.bikeVolume);
    }
    // Resuming plays the idle sound, so the riding loop must not be the clip that is playing.
    EXPECT_FALSE(sound.bikeSource->IsPlaying() && sound.bikeSource->Clip() == sound.bikeLoop);
}

TEST_F(BikeCrash, RoadSegmentMarkersRaiseTheirStartOrEndEventWithThePatch) {
    using Type = EnvironmentPatchType;
    std::vector<std::string> raised;
    // Makes a handler that writes an event down as text, such as "start 1 100" for a green patch
    // of 100 m. `which` is captured by value because the parameter is gone by the time the handler
    // runs.
    const auto record = [&](const char* which) {
        return [&raised, which](Type type, float length) {
            raised.push_back(fmt::format("{} {} {}", which, static_cast<int>(type), length));
        };
    };
    PlayerCollider::onPlayerEnteredRoadSegmentStartTrigger.Add(this, record("start"));
    PlayerCollider::onPlayerEnteredRoadSegmentEndTrigger.Add(this, record("end"));
    // The first two cases raise one event each, chosen by `isStart`. Each of the other three
    // breaks a single condition, the marker, the tag or an uncrashed bike, and must raise nothing.
    struct Case {
        const char* name;
        const char* tag;
        bool hasMarker;
        bool isStart;
        Type type;
        float length;
        bool crashed;
        std::vector<std::string> raised;
    } cases[] = {
        {"start of a green patch",
         "RoadSegmentRespawner",
         true,
         true,
         Type::green,
         100.0f,
         false,
         {"start 1 100"}},
        {"end of a tunnel",
         "RoadSegmentRespawner",
         true,
         false,
         Type::tunnel,
         300.0f,
         false,
         {"end 6 300"}},
        {"a tagged volume without a marker",
         "RoadSegmentRespawner",
         false,
         true,
         Type::green,
         100.0f,
         false,
         {}},
        {"a marker without the tag", "Untagged", true, true, Type::green, 100.0f, false, {}},
        {"while crashed", "RoadSegmentRespawner", true, true, Type::desert, 100.0f, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        raised.clear();
        if (c.crashed) bike->Crash();
        engine::SceneObject& volume = harness.GetWorld().CreateObject("SegmentMarker");
        volume.SetTag(c.tag);
        auto& box = volume.AddComponent<engine::BoxCollider>();
        box.SetTrigger(true);
        if (c.hasMarker) {
            auto& marker = volume.AddComponent<RoadSegmentRespawnCollider>();
            marker.isPatchStartCollider = c.isStart;
            marker.myPatchType = c.type;
            marker.myPatchLength = c.length;
        }
        collider->OnTriggerEnter(box);
        EXPECT_EQ(raised, c.raised);
        // Undoes the crash so that a case added after this one would start with a riding bike.
        if (c.crashed) bike->ResetBike(true);
        harness.GetWorld().Destroy(volume);
    }
    // Both handlers write to the local `raised`, so they must not stay in the static events.
    PlayerCollider::onPlayerEnteredRoadSegmentStartTrigger.Remove(this);
    PlayerCollider::onPlayerEnteredRoadSegmentEndTrigger.Remove(this);
}

}  // namespace
}  // namespace game
