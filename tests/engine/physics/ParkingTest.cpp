// Objects switched off keep their place in the physics world, out of Bullet, and come back
// without allocating: the pooled-car pattern.

#include <cmath>
#include <functional>

#include "PhysicsFixture.h"
#include "engine/physics/BulletAllocator.h"
#include "engine/physics/Physics.h"

namespace physics_test {
namespace {

class ParkingTest : public PhysicsTest {
  protected:
    // A car as the traffic builds it: a dynamic body on the root, its solid box on a child and a
    // detection volume below that, reaching ahead.
    SceneObject& Car(const std::string& name, glm::vec3 at) {
        SceneObject& root = GetWorld().CreateObject(name);
        root.GetTransform().SetPosition(at);
        root.AddComponent<Rigidbody>().SetUseGravity(false);
        SceneObject& body = GetWorld().CreateObject(name + " body", &root);
        body.AddComponent<BoxCollider>().SetSize({2, 1.5f, 4});
        body.AddComponent<ContactRecorder>();
        SceneObject& volume = GetWorld().CreateObject(name + " volume", &body);
        auto& box = volume.AddComponent<BoxCollider>();
        box.SetTrigger(true);
        box.SetSize({3, 1.5f, 16});
        box.SetCenter({0, 0, 6});
        return root;
    }
    static bool Hit(glm::vec3 from) {
        RaycastHit hit;
        return Physics::Raycast(from, {0, -1, 0}, hit, 10.0f);
    }
    size_t Colliders() { return harness.GetPhysics().ColliderCount(); }
    size_t Bodies() { return harness.GetPhysics().BodyCount(); }
};

TEST_F(ParkingTest, ASwitchedOffCarIsOutOfTheWorldAndReturnsWhereItWasMoved) {
    SceneObject& car = Car("Car", {0, 0, 0});
    SceneObject& gate = Box("Gate", {0, 0, 40}, glm::vec3(4), true);
    Step();
    ASSERT_EQ(Bodies(), 1u);
    ASSERT_EQ(Colliders(), 3u);
    car.SetActive(false);
    EXPECT_EQ(Bodies(), 0u);
    EXPECT_EQ(Colliders(), 1u);
    EXPECT_FALSE(Hit({0, 5, 0})) << "an idle car is not in Bullet";
    // moved while idle, as the pool places it; it ought to touch the gate only once back on
    car.GetTransform().SetPosition({0, 0, 38});
    car.GetComponent<Rigidbody>()->SetVelocity({0, 0, 1});
    Step();
    EXPECT_EQ(Recorder(gate).Joined(), "");
    car.SetActive(true);
    Step();
    EXPECT_EQ(Bodies(), 1u);
    EXPECT_EQ(Colliders(), 3u);
    EXPECT_TRUE(Hit({0, 5, 38}));
    EXPECT_FALSE(Hit({0, 5, 0})) << "nothing is left where it was switched off";
    EXPECT_EQ(Recorder(gate).Joined(),
              "enter:Car body stay:Car body enter:Car volume stay:Car volume");
    EXPECT_NEAR(car.GetComponent<Rigidbody>()->Velocity().z, 1.0f, 1e-5f);
}

TEST_F(ParkingTest, SwitchingACarOffAndOnAgainTakesNoNewBulletMemory) {
    SceneObject& car = Car("Car", {0, 0, 0});
    Box("Neighbour", {0, 0, 10}, glm::vec3(2), false, BodyKind::Kinematic);
    Step();
    auto cycle = [&](float z) {
        car.SetActive(false);
        car.GetTransform().SetPosition({0, 0, z});
        Step();
        car.SetActive(true);
        Step();
    };
    cycle(5);  // the first return may fill the free lists
    const size_t blocks = BulletAllocator::BlocksInUse() + BulletAllocator::BlocksFree();
    for (int i = 0; i < 20; ++i) cycle(i % 2 ? 5.0f : -5.0f);
    EXPECT_EQ(BulletAllocator::BlocksInUse() + BulletAllocator::BlocksFree(), blocks);
}

TEST_F(ParkingTest, AFleetMadeSwitchedOffFirstJoinsBulletWithoutTheSystemHeap) {
    // More cars than Bullet's stock holds proxies and tree nodes for, each switched off in the
    // frame it is made, as a pool makes its cars: none has been in Bullet before the ride.
    std::vector<SceneObject*> fleet;
    for (int i = 0; i < 400; ++i) {
        const glm::vec3 at{10.0f * float(i % 40), 0, 30.0f * float(i / 40)};
        fleet.push_back(&Car("Car " + std::to_string(i), at));
        fleet.back()->SetActive(false);
    }
    Step();
    const size_t slabs = BulletAllocator::Slabs();
    for (SceneObject* car : fleet) car->SetActive(true);
    Step();
    EXPECT_EQ(Bodies(), 400u);
    EXPECT_EQ(BulletAllocator::Slabs(), slabs);
}

TEST_F(ParkingTest, PartsThatChangedWhileParkedRegisterAfresh) {
    SceneObject& car = Car("Car", {0, 0, 0});
    SceneObject* body = car.Child(0);
    SceneObject* volume = body->Child(0);
    Step();
    car.SetActive(false);
    volume->SetActive(false);                                  // stays off when the car returns
    body->GetComponent<BoxCollider>()->SetSize({2, 1.5f, 8});  // longer while parked
    car.SetActive(true);
    Step();
    EXPECT_EQ(Colliders(), 1u);
    EXPECT_TRUE(Hit({0, 5, 3.5f})) << "the body returns with the size it was given while off";
    EXPECT_FALSE(Hit({0, 5, 9})) << "the volume that stayed off is not in the world";
    volume->SetActive(true);
    Step();
    EXPECT_EQ(Colliders(), 2u);
    EXPECT_TRUE(Hit({0, 5, 9}));
}

// A car that comes back many times finds its parts' body by what it remembers, so a body that
// came or went above a part while the car was off must be seen.
TEST_F(ParkingTest, PartsFollowTheBodyAboveThemAsItIsWhenTheCarReturns) {
    struct Case {
        const char* name;
        std::function<Rigidbody*(SceneObject& car, SceneObject& body, SceneObject& other)> change;
    };
    const Case cases[] = {
        {"the part moved under another car",
         [](SceneObject&, SceneObject& body, SceneObject& other) {
             body.SetParent(&other);  // the part comes back here, before its car does
             return other.GetComponent<Rigidbody>();
         }},
        {"the car's body removed",
         [this](SceneObject& car, SceneObject&, SceneObject&) -> Rigidbody* {
             GetWorld().Destroy(*car.GetComponent<Rigidbody>());
             return nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& car = Car(c.name, {0, 0, 0});
        SceneObject& other = GetWorld().CreateObject("Other");
        other.AddComponent<Rigidbody>().SetUseGravity(false);
        SceneObject& body = *car.Child(0);
        auto& box = *body.GetComponent<BoxCollider>();
        auto& volume = *body.Child(0)->GetComponent<BoxCollider>();
        for (int round = 0; round < 2; ++round) {  // the second return is the remembered one
            car.SetActive(false);
            car.SetActive(true);
            Step();
        }
        ASSERT_EQ(box.AttachedRigidbody(), car.GetComponent<Rigidbody>());
        car.SetActive(false);
        Rigidbody* expected = c.change(car, body, other);
        Step();
        car.SetActive(true);
        Step();
        EXPECT_EQ(box.AttachedRigidbody(), expected);
        EXPECT_EQ(volume.AttachedRigidbody(), expected);
        GetWorld().Destroy(car);
        GetWorld().Destroy(other);
        Step();
    }
}

// A returning car keeps the settings Bullet holds for it unless they changed while it was off.
TEST_F(ParkingTest, SettingsChangedWhileParkedApplyWhenTheCarReturns) {
    struct Case {
        const char* name;
        std::function<void(Rigidbody&)> change;
        float height, speed;  // where the car is and how fast it goes after 10 steps back
    };
    const Case cases[] = {
        {"nothing changed", [](Rigidbody&) {}, 0, 1},
        {"gravity switched on", [](Rigidbody& rb) { rb.SetUseGravity(true); },
         -9.81f * 0.0004f * 55, 1},
        {"drag raised", [](Rigidbody& rb) { rb.SetDrag(10); }, 0, std::pow(1 - 0.02f * 10, 10.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& car = Car(c.name, {0, 0, 0});
        auto& rb = *car.GetComponent<Rigidbody>();
        rb.SetDrag(0);
        for (int round = 0; round < 2; ++round) {  // the second return finds Bullet's body as left
            car.SetActive(false);
            car.SetActive(true);
            Step();
        }
        car.SetActive(false);
        c.change(rb);
        car.GetTransform().SetPosition({0, 0, 0});
        rb.SetVelocity({0, 0, 1});
        car.SetActive(true);
        Step(10);
        EXPECT_NEAR(car.GetTransform().Position().y, c.height, 1e-3f);
        EXPECT_NEAR(rb.Velocity().z, c.speed, 1e-3f);
        GetWorld().Destroy(car);
        Step();
    }
}

TEST_F(ParkingTest, DestroyingAParkedCarReleasesItsEntries) {
    SceneObject& car = Car("Car", {0, 0, 0});
    Step();
    car.SetActive(false);
    GetWorld().Destroy(car);
    Step();
    EXPECT_EQ(Bodies(), 0u);
    EXPECT_EQ(Colliders(), 0u);
    SceneObject& next = Car("Next", {0, 0, 0});  // takes the freed slots
    Step();
    EXPECT_EQ(Bodies(), 1u);
    EXPECT_TRUE(Hit({0, 5, 0}));
    next.SetActive(false);
    EXPECT_FALSE(Hit({0, 5, 0}));
}

}  // namespace
}  // namespace physics_test
