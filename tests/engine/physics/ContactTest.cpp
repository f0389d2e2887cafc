#include <optional>

#include "PhysicsFixture.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"

namespace physics_test {
namespace {

// A kinematic box slides along x through a static trigger of half-width 1; each row is where it
// stands at one step and what the trigger hears after that step.
TEST_F(PhysicsTest, TriggerReportsEnterOnceThenStayEveryStepAndEnterAgainOnReturn) {
    SceneObject& gate = Box("Gate", {0, 0, 0}, glm::vec3(2), true);
    SceneObject& rider = Box("Rider", {-5, 0, 0}, glm::vec3(1), false, BodyKind::Kinematic);
    struct Row {
        float x;
        const char* gateHears;
    };
    const Row rows[] = {
        {-5.0f, ""},
        {-1.6f, ""},  // 0.1 m short of the trigger
        {-1.4f, "enter:Rider stay:Rider"},
        {0.0f, "stay:Rider"},
        {1.0f, "stay:Rider"},
        {3.0f, ""},
        {5.0f, ""},
        {0.5f, "enter:Rider stay:Rider"},
        {0.5f, "stay:Rider"},
    };
    for (const Row& row : rows) {
        Recorder(gate).Clear();
        Recorder(rider).Clear();
        rider.GetTransform().SetPosition({row.x, 0, 0});
        Step();
        EXPECT_EQ(Recorder(gate).Joined(), row.gateHears) << "rider at x = " << row.x;
        // the other side hears the same about the gate
        std::string expected = row.gateHears;
        for (size_t at; (at = expected.find("Rider")) != std::string::npos;)
            expected.replace(at, 5, "Gate");
        EXPECT_EQ(Recorder(rider).Joined(), expected) << "rider at x = " << row.x;
    }
}

// A body driven by its velocity carries a detection volume (a child trigger) past what stands in
// its way: the volume meets each while, and only while, the two overlap, though nothing but the
// body's step ever moves it.
TEST_F(PhysicsTest, AVolumeCarriedByAMovingBodyMeetsWhatItPasses) {
    struct Case {
        const char* name;
        bool trigger;  // what stands there: a solid post or another body's volume
        BodyKind body;
    };
    const Case cases[] = {
        {"static post", false, BodyKind::None},
        {"standing body's volume", true, BodyKind::Dynamic},
    };
    for (const Case& c : cases) {
        SceneObject& stander = Box("Stander", {3, 0, 0}, glm::vec3(1), c.trigger, c.body);
        SceneObject& car = Box("Car", {0, 0, 10}, glm::vec3(1), false, BodyKind::Dynamic);
        SceneObject& volume = GetWorld().CreateObject("Volume", &car);
        volume.GetTransform().SetLocalPosition({0, 0, -10});
        volume.AddComponent<BoxCollider>().SetTrigger(true);
        auto& heard = volume.AddComponent<ContactRecorder>();
        car.GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
        bool met = false;
        for (int step = 0; step < 80; ++step) {
            heard.Clear();
            // a step finds contacts where the bodies stood as it began; boxes of 1 m touch while
            // their centres are within 1 m, and a step moves 0.1 m
            const float apart = std::abs(volume.GetTransform().Position().x - 3.0f);
            Step();
            if (std::abs(apart - 1.0f) < 0.06f) continue;
            const bool touching = heard.Joined().find("Stander") != std::string::npos;
            EXPECT_EQ(touching, apart < 1.0f) << c.name << ": " << apart << " m apart";
            met = met || touching;
        }
        EXPECT_TRUE(met) << c.name;
        EXPECT_GT(volume.GetTransform().Position().x, 5.0f) << c.name << ": it drove past";
        GetWorld().Destroy(stander);
        GetWorld().Destroy(car);
        Step();
    }
}

// A volume moved within its body stays where it was put while the body goes on stepping.
TEST_F(PhysicsTest, AVolumeMovedOnItsBodyStaysThereAsTheBodySteps) {
    SceneObject& post = Box("Post", {0, 0, 5}, glm::vec3(1));
    SceneObject& car = Box("Car", {0, 0, 0}, glm::vec3(1), false, BodyKind::Dynamic);
    SceneObject& volume = GetWorld().CreateObject("Volume", &car);
    volume.GetTransform().SetLocalPosition({0, 0, -3});
    volume.AddComponent<BoxCollider>().SetTrigger(true);
    auto& heard = volume.AddComponent<ContactRecorder>();
    Step();
    EXPECT_EQ(heard.Joined(), "");
    volume.GetTransform().SetLocalPosition({0, 0, 5});
    const char* expected[] = {"enter:Post stay:Post", "stay:Post", "stay:Post"};
    for (const char* hears : expected) {
        heard.Clear();
        Step();
        EXPECT_EQ(heard.Joined(), hears);
    }
    volume.GetTransform().SetLocalPosition({0, 0, -3});
    for (int step = 0; step < 3; ++step) {
        heard.Clear();
        Step();
        EXPECT_EQ(heard.Joined(), "") << "step " << step << " after it moved back";
    }
    GetWorld().Destroy(post);
    GetWorld().Destroy(car);
}

// Casts a ray in the physics step, as the rider's side rays do, then maybe places its object.
struct ProbeThenPlace : Component {
    std::optional<glm::vec3> placeAt;
    void OnPhysicsStep() override {
        Physics::Raycast({0, 10, 0}, {0, -1, 0});
        if (placeAt) GetTransform().SetPosition(*placeAt);
        placeAt.reset();
    }
};

// A query in the physics step brings the world up to date; the step after it still places what
// moved in between (here a static volume placed by hand), and still sees what stood still since.
TEST_F(PhysicsTest, AStepSeesWhatMovedAfterAQueryInTheSameStep) {
    SceneObject& gate = Box("Gate", {5, 0, 0}, glm::vec3(2), true);
    Box("Rider", {0, 0, 0}, glm::vec3(1), false, BodyKind::Kinematic);
    auto& probe = gate.AddComponent<ProbeThenPlace>();
    struct Row {
        std::optional<glm::vec3> placeAt;
        const char* gateHears;
    };
    const Row rows[] = {
        {std::nullopt, ""},           {glm::vec3(0, 0, 0), "enter:Rider stay:Rider"},
        {std::nullopt, "stay:Rider"}, {glm::vec3(5, 0, 0), ""},
        {std::nullopt, ""},
    };
    for (const Row& row : rows) {
        Recorder(gate).Clear();
        probe.placeAt = row.placeAt;
        Step();
        EXPECT_EQ(Recorder(gate).Joined(), row.gateHears)
            << "gate at x = " << gate.GetTransform().Position().x;
    }
}

// Which pairs report, by the bodies and trigger flags of the two sides, both placed overlapping.
TEST_F(PhysicsTest, OnlyPairsWithABodyReportAndOnlyDynamicBodiesCollide) {
    struct Case {
        const char* name;
        BodyKind aBody;
        bool aTrigger;
        BodyKind bBody;
        bool bTrigger;
        const char* aHears;
    };
    const Case cases[] = {
        {"static trigger, static trigger", BodyKind::None, true, BodyKind::None, true, ""},
        {"static solid, static trigger", BodyKind::None, false, BodyKind::None, true, ""},
        {"kinematic solid, static trigger", BodyKind::Kinematic, false, BodyKind::None, true,
         "enter:B stay:B"},
        {"kinematic trigger, kinematic trigger", BodyKind::Kinematic, true, BodyKind::Kinematic,
         true, "enter:B stay:B"},
        {"dynamic trigger, static solid", BodyKind::Dynamic, true, BodyKind::None, false,
         "enter:B stay:B"},
        {"kinematic solid, static solid", BodyKind::Kinematic, false, BodyKind::None, false, ""},
        {"kinematic solid, kinematic solid", BodyKind::Kinematic, false, BodyKind::Kinematic, false,
         ""},
        {"dynamic solid, static solid", BodyKind::Dynamic, false, BodyKind::None, false, "hit:B"},
        {"dynamic solid, kinematic solid", BodyKind::Dynamic, false, BodyKind::Kinematic, false,
         "hit:B"},
    };
    for (const Case& c : cases) {
        SceneObject& a = Box("A", {0, 0, 0}, glm::vec3(1), c.aTrigger, c.aBody);
        SceneObject& b = Box("B", {0.5f, 0, 0}, glm::vec3(1), c.bTrigger, c.bBody);
        Step();
        EXPECT_EQ(Recorder(a).Joined(), c.aHears) << c.name;
        GetWorld().Destroy(a);
        GetWorld().Destroy(b);
        Step();
    }
}

// A dynamic body moved far by hand, as the pool places a car again, leaves whatever it touched at
// once. Bullet drops a broadphase pair that no longer overlaps only a few pairs a step, and its
// persistent contact points survive a jump along their normal as a deep penetration; so the world
// is crowded with touching pairs elsewhere, and the jump runs both ways along the contact normal.
TEST_F(PhysicsTest, ABodyPlacedFarAwayStopsTouchingAtOnceInACrowdedWorld) {
    for (int i = 0; i < 60; ++i) {
        const float x = 20.0f + 4.0f * static_cast<float>(i);
        Box("Post", {x, 0, 0}, glm::vec3(1));
        Box("Runner", {x, 0, 0.5f}, glm::vec3(1), false, BodyKind::Kinematic);
    }
    struct Case {
        const char* name;
        bool trigger;  // the car noses into a detection volume or presses against a wall
        float jumpZ;
    };
    const Case cases[] = {
        {"volume, placed ahead", true, 400.0f},
        {"volume, placed behind", true, -400.0f},
        {"wall, placed ahead", false, 400.0f},
        {"wall, placed behind", false, -400.0f},
    };
    for (const Case& c : cases) {
        // overlapping 5 cm in z only, so that the contact normal runs along z
        SceneObject& volume = Box("Volume", {0, 0, 0}, {3, 1.5f, 16}, c.trigger);
        SceneObject& car = Box("Car", {0, 0, 9.95f}, {2, 1.5f, 4}, false, BodyKind::Dynamic);
        auto& body = *car.GetComponent<Rigidbody>();
        body.SetConstraints(RigidbodyConstraints::FreezePosition |
                            RigidbodyConstraints::FreezeRotation);
        Step(3);
        ASSERT_NE(Recorder(car).Joined(), "") << c.name << ": touching before the jump";
        body.SetConstraints(RigidbodyConstraints::None);
        car.GetTransform().SetPosition({0, 0, c.jumpZ});
        Recorder(volume).Clear();
        Recorder(car).Clear();
        Step(12);
        EXPECT_EQ(Recorder(volume).Joined(), "") << c.name;
        EXPECT_EQ(Recorder(car).Joined(), "") << c.name;
        EXPECT_LT(glm::length(body.Velocity()), 1e-3f) << c.name << ": nothing pushes it";
        EXPECT_NEAR(car.GetTransform().Position().z, c.jumpZ, 1e-3f) << c.name;
        GetWorld().Destroy(volume);
        GetWorld().Destroy(car);
        Step();
    }
}

TEST_F(PhysicsTest, CollisionEnterComesOncePerContactStart) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject& crate = Box("Crate", {0, 1.0f, 0}, glm::vec3(1), false, BodyKind::Dynamic);
    crate.GetComponent<Rigidbody>()->SetUseGravity(true);
    Step(100);  // falls half a metre, then rests
    ASSERT_EQ(Recorder(crate).Joined(), "hit:Floor");
    const Collision& landing = Recorder(crate).collisions[0];
    EXPECT_NEAR(landing.normal.y, 1.0f, 1e-3f) << "the normal points from the floor to the crate";
    EXPECT_LT(landing.relativeVelocity.y, -2.0f) << "the crate was falling onto the floor";
    EXPECT_EQ(landing.rigidbody, nullptr) << "the floor is static";
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.05f);

    // lifted off and dropped again: a second contact start
    Recorder(crate).Clear();
    crate.GetTransform().SetPosition({0, 1.5f, 0});
    crate.GetComponent<Rigidbody>()->SetVelocity(glm::vec3(0));
    Step(100);
    EXPECT_EQ(Recorder(crate).Joined(), "hit:Floor");
}

// A body's trigger lives on a child; the body's own object hears its contacts too, on
// components that are switched off, but nothing reaches an inactive object.
TEST_F(PhysicsTest, ContactsReachTheBodyObjectAndDisabledComponentsButNotInactiveObjects) {
    SceneObject& car = GetWorld().CreateObject("Car");
    car.AddComponent<Rigidbody>().SetUseGravity(false);
    auto& carRecorder = car.AddComponent<ContactRecorder>();
    carRecorder.SetEnabled(false);
    SceneObject& volume = Box("Volume", {0, 0, 0}, glm::vec3(2), true, BodyKind::None, &car);
    SceneObject& marker = Box("Marker", {0, 0, 10}, glm::vec3(1), true);

    car.GetTransform().SetPosition({0, 0, 10});
    Step();
    EXPECT_EQ(carRecorder.Joined(), "enter:Marker stay:Marker");
    EXPECT_EQ(Recorder(volume).Joined(), "enter:Marker stay:Marker");
    EXPECT_EQ(Recorder(marker).Joined(), "enter:Volume stay:Volume");
    EXPECT_EQ(volume.GetComponent<BoxCollider>()->AttachedRigidbody(),
              car.GetComponent<Rigidbody>());

    marker.SetActive(false);
    Recorder(volume).Clear();
    Step();
    EXPECT_EQ(Recorder(volume).Joined(), "") << "an inactive marker has left the world";
    marker.SetActive(true);
    Step();
    EXPECT_EQ(Recorder(volume).Joined(), "enter:Marker stay:Marker");
}

// The pool's cycle: a car switched off and on again. Its parts come to life before its body and
// must end up moving with it, not standing where they were.
TEST_F(PhysicsTest, ASwitchedOnBodyTakesItsPartsAlong) {
    SceneObject& car = GetWorld().CreateObject("Car");
    car.SetActive(false);
    auto& body = car.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    SceneObject& shell = Box("Shell", {0, 0, 0}, glm::vec3(1), false, BodyKind::None, &car);
    SceneObject& volume = Box("Volume", {0, 0, 2}, glm::vec3(1), true, BodyKind::None, &car);
    SceneObject& marker = Box("Marker", {0, 0, 12}, glm::vec3(1), true);
    for (int cycle = 0; cycle < 2; ++cycle) {
        car.GetTransform().SetPosition({0, 0, 0});
        car.SetActive(true);
        EXPECT_EQ(shell.GetComponent<BoxCollider>()->AttachedRigidbody(), &body);
        EXPECT_EQ(volume.GetComponent<BoxCollider>()->AttachedRigidbody(), &body);
        body.SetVelocity({0, 0, 50});
        Recorder(marker).Clear();
        Step(10);  // 10 m: the volume, 2 m ahead of the body, reaches the marker
        EXPECT_EQ(Recorder(marker).Joined().substr(0, 12), "enter:Volume") << "cycle " << cycle;
        car.SetActive(false);
        EXPECT_EQ(harness.GetPhysics().ColliderCount(), 1u) << "only the marker stays";
        EXPECT_EQ(harness.GetPhysics().BodyCount(), 0u);
    }
}

TEST_F(PhysicsTest, ADisabledColliderStopsReportingAndReentersWhenEnabled) {
    SceneObject& gate = Box("Gate", {0, 0, 0}, glm::vec3(2), true);
    SceneObject& rider = Box("Rider", {0, 0, 0}, glm::vec3(1), false, BodyKind::Kinematic);
    Step();
    auto* collider = rider.GetComponent<BoxCollider>();
    collider->SetEnabled(false);
    Recorder(gate).Clear();
    Step(3);
    EXPECT_EQ(Recorder(gate).Joined(), "");
    EXPECT_EQ(collider->AttachedRigidbody(), nullptr);
    collider->SetEnabled(true);
    Step();
    EXPECT_EQ(Recorder(gate).Joined(), "enter:Rider stay:Rider");
}

// A listener that switches the other side off inside the callback ends that contact's delivery.
struct SwitchOffOther : Component {
    int calls = 0;
    void OnTriggerEnter(Collider& other) override {
        ++calls;
        other.GetObject().SetActive(false);
    }
};

TEST_F(PhysicsTest, SwitchingTheOtherSideOffDuringDeliveryIsSafe) {
    SceneObject& gate = Box("Gate", {0, 0, 0}, glm::vec3(2), true);
    auto& listener = gate.AddComponent<SwitchOffOther>();
    SceneObject& a = Box("A", {0, 0, 0}, glm::vec3(1), false, BodyKind::Kinematic);
    SceneObject& b = Box("B", {0.2f, 0, 0}, glm::vec3(1), false, BodyKind::Kinematic);
    Step();
    EXPECT_EQ(listener.calls, 2);
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_FALSE(b.ActiveSelf());
    EXPECT_EQ(Recorder(a).Joined(), "") << "A left the world before its side was told";
    Step();
    EXPECT_EQ(harness.GetPhysics().ColliderCount(), 1u);
}

TEST_F(PhysicsTest, TheLayerMatrixAndLayerChangesDecideWhichPairsTouch) {
    Layers::IgnoreLayerCollision(8, 9);
    SceneObject& gate = Box("Gate", {0, 0, 0}, glm::vec3(2), true);
    gate.SetLayer(9);
    SceneObject& rider = Box("Rider", {0, 0, 0}, glm::vec3(1), false, BodyKind::Kinematic);
    rider.SetLayer(8);
    Step(2);
    EXPECT_EQ(Recorder(gate).Joined(), "") << "layers 8 and 9 ignore each other";

    rider.SetLayer(10);
    Step();
    EXPECT_EQ(Recorder(gate).Joined(), "enter:Rider stay:Rider") << "a new layer refilters";

    Recorder(gate).Clear();
    Layers::IgnoreLayerCollision(9, 10);
    Step();
    EXPECT_EQ(Recorder(gate).Joined(), "") << "a matrix change applies to existing pairs";
    Layers::IgnoreLayerCollision(9, 10, false);
    Step();
    EXPECT_EQ(Recorder(gate).Joined(), "enter:Rider stay:Rider");
}

// A volume on layer 9, set to touch layer 8 only, carried by a kinematic body through four
// boxes standing side by side on the layers of the rows.
TEST_F(PhysicsTest, ALayerGivenACollisionMaskMeetsThoseLayersOnlyBothWays) {
    Layers::IgnoreLayerCollision(8, 10);
    Layers::SetCollisionMask(9, 1 << 8);
    SceneObject& volume = Box("Volume", {0, 0, 0}, {1, 1, 20}, true, BodyKind::Kinematic);
    volume.SetLayer(9);
    struct Row {
        const char* name;
        int layer;
        bool trigger;
        const char* hears;
    };
    const Row rows[] = {
        {"Car", 8, false, "enter:Volume stay:Volume"},
        {"OtherVolume", 9, true, ""},  // the layer's own kind is left out as well
        {"Marker", 0, true, ""},
        {"Rider", 10, true, ""},
    };
    float z = -6.0f;
    for (const Row& row : rows) {
        SceneObject& o = Box(row.name, {0, 0, z += 3.0f}, glm::vec3(1), row.trigger);
        o.SetLayer(row.layer);
    }
    Step();
    EXPECT_EQ(Recorder(volume).Joined(), "enter:Car stay:Car");
    for (const Row& row : rows) {
        SceneObject* o = GetWorld().Find(row.name);
        ASSERT_NE(o, nullptr) << row.name;
        EXPECT_EQ(Recorder(*o).Joined(), row.hears) << row.name;
        EXPECT_EQ(Layers::GetIgnoreLayerCollision(row.layer, 9), *row.hears == '\0') << row.name;
    }
    EXPECT_TRUE(Layers::GetIgnoreLayerCollision(10, 8)) << "pairs of other layers are kept";
    EXPECT_FALSE(Layers::GetIgnoreLayerCollision(10, 0));
}

}  // namespace
}  // namespace physics_test
