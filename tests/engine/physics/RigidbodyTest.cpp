/*
 * Steps single bodies through known motions and compares position, velocity and spin with values
 * worked out from the 0.02 s step. The expected numbers follow the discrete integration, where
 * velocity changes first and position then advances with the new velocity, so they differ
 * measurably from the continuous formulas. Changing the step length or the order of drag and
 * movement would therefore break several of these tests. The interpolation test runs its own
 * harness with shorter frames, since the fixture's frames coincide with the steps.
 */
#include <cmath>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using RC = RigidbodyConstraints;

TEST_F(PhysicsTest, ConstraintsHoldTheirAxis) {
    struct Case {
        const char* name;
        RC constraints;
        glm::vec3 velocity, spin;
        // Gravity is on for each row, so y can change without a starting velocity: the row with
        // rotation y frozen starts at rest and still expects a fall.
        glm::vec3 moves;  // 1 where the position should change
        bool turns;
    };
    const Case cases[] = {
        {"free", RC::None, {1, 2, 3}, {0, 2, 0}, {1, 1, 1}, true},
        {"position y frozen", RC::FreezePositionY, {1, 2, 3}, {0, 0, 0}, {1, 0, 1}, false},
        {"all positions frozen", RC::FreezePosition, {1, 2, 3}, {0, 0, 0}, {0, 0, 0}, false},
        {"rotation y frozen", RC::FreezeRotationY, {0, 0, 0}, {0, 2, 0}, {0, 1, 0}, false},
        {"car: y and tilts frozen, heading free",
         RC::FreezePositionY | RC::FreezeRotationX | RC::FreezeRotationZ,
         {0, 5, 10},
         {3, 1, 3},
         {0, 0, 1},
         true},
    };
    for (const Case& c : cases) {
        SceneObject& o = Box("Body", {0, 0, 0}, glm::vec3(1), false, BodyKind::Dynamic);
        auto& rb = *o.GetComponent<Rigidbody>();
        rb.SetUseGravity(true);
        rb.SetConstraints(c.constraints);
        rb.SetVelocity(c.velocity);
        rb.SetAngularVelocity(c.spin);
        // 25 steps make 0.5 s. In the free row, y rises 2 × 0.5 = 1 and falls 9.81 × 0.0004 × 325
        // = 1.28, ending near -0.28, clear of the 0.1 threshold.
        Step(25);
        const glm::vec3 p = o.GetTransform().Position();
        for (int axis = 0; axis < 3; ++axis) {
            if (c.moves[axis] > 0)
                EXPECT_GT(std::abs(p[axis]), 0.1f) << c.name << ", axis " << axis;
            else
                EXPECT_NEAR(p[axis], 0.0f, 1e-4f) << c.name << ", axis " << axis;
        }
        const glm::vec3 up = o.GetTransform().Up();
        // The angle below cannot tell a tilt from a turn about y. The up axis can, as it stays at
        // y 1 while only the heading changes.
        if (HasConstraint(c.constraints, RC::FreezeRotationX | RC::FreezeRotationZ)) {
            EXPECT_NEAR(up.y, 1.0f, 1e-4f) << c.name << ": tilted";
        }
        const float turned = glm::angle(o.GetTransform().Rotation());
        if (c.turns)
            EXPECT_GT(turned, 0.1f) << c.name;
        else
            EXPECT_NEAR(turned, 0.0f, 1e-4f) << c.name;
        // Rows share the origin, so this body has to go before the next one is placed there.
        GetWorld().Destroy(o);
    }
}

TEST_F(PhysicsTest, DragTakesItsShareOfVelocityEachStep) {
    struct Case {
        float drag, angularDrag;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 4}, Case{10, 0.5f}}) {
        SceneObject& o = Box("Body", {0, 0, 0}, glm::vec3(1), false, BodyKind::Dynamic);
        auto& rb = *o.GetComponent<Rigidbody>();
        rb.SetDrag(c.drag);
        rb.SetAngularDrag(c.angularDrag);
        rb.SetVelocity({0, 0, 10});
        rb.SetAngularVelocity({0, 2, 0});
        Step(50);
        // Each step multiplies velocity by 1 - 0.02 × drag. Drag 1 leaves 10 × 0.98^50 = 3.64,
        // while the continuous decay 10 × e^-1 would give 3.68, well outside the tolerance.
        EXPECT_NEAR(rb.Velocity().z, 10 * std::pow(1 - 0.02f * c.drag, 50.0f), 1e-3f)
            << "drag " << c.drag;
        EXPECT_NEAR(rb.AngularVelocity().y, 2 * std::pow(1 - 0.02f * c.angularDrag, 50.0f), 1e-3f)
            << "angular drag " << c.angularDrag;
        GetWorld().Destroy(o);
    }
}

TEST_F(PhysicsTest, SpinIsClampedToTheMaximumAngularVelocity) {
    SceneObject& o = Box("Body", {0, 0, 0}, glm::vec3(1), false, BodyKind::Dynamic);
    auto& rb = *o.GetComponent<Rigidbody>();
    // Without drag the spin should hold at the limit, so the reading after the steps can be
    // compared with 2.5 again.
    rb.SetAngularDrag(0);
    rb.SetMaxAngularVelocity(2.5f);
    rb.SetAngularVelocity({0, 100, 0});
    // Read before any step: the limit must already show in the value just set.
    EXPECT_NEAR(glm::length(rb.AngularVelocity()), 2.5f, 1e-4f);
    Step(5);
    EXPECT_NEAR(glm::length(rb.AngularVelocity()), 2.5f, 1e-3f);
}

TEST_F(PhysicsTest, GravityPullsOnlyDynamicBodiesThatUseIt) {
    SceneObject& falling = Box("Falling", {0, 10, 0}, glm::vec3(1), false, BodyKind::Dynamic);
    falling.GetComponent<Rigidbody>()->SetUseGravity(true);
    SceneObject& floating = Box("Floating", {5, 10, 0}, glm::vec3(1), false, BodyKind::Dynamic);
    SceneObject& kinematic =
        Box("Kinematic", {10, 10, 0}, glm::vec3(1), false, BodyKind::Kinematic);
    // Gravity is asked for here too, so staying at y 10 comes from being kinematic and not from
    // the setting.
    kinematic.GetComponent<Rigidbody>()->SetUseGravity(true);
    Step(50);
    // semi-implicit Euler over 50 steps: 9.81 × 0.02² × (1 + 2 + ... + 50)
    EXPECT_NEAR(falling.GetTransform().Position().y, 10 - 9.81f * 0.0004f * 1275, 1e-2f);
    EXPECT_FLOAT_EQ(floating.GetTransform().Position().y, 10);
    EXPECT_FLOAT_EQ(kinematic.GetTransform().Position().y, 10);
}

// The traffic pattern: a component sets the body's velocity every physics step.
struct Driver : Component {
    // Must be set before the first physics step reaches this component, as OnPhysicsStep uses it
    // unchecked.
    Rigidbody* body = nullptr;
    void OnPhysicsStep() override { body->SetVelocity({0, 0, 10}); }
};

TEST_F(PhysicsTest, VelocitySetEveryStepMovesTheBodyAndItsTransform) {
    SceneObject& o = Box("Car", {0, 0, 0}, glm::vec3(1), false, BodyKind::Dynamic);
    o.GetComponent<Rigidbody>()->SetDrag(1);
    o.AddComponent<Driver>().body = o.GetComponent<Rigidbody>();
    Step();  // the driver starts after this frame's step
    const float start = o.GetTransform().Position().z;
    Step(50);
    // The driver resets velocity to 10, then drag 1 cuts it to 9.8 before the position advances:
    // 50 steps × 0.02 s × 9.8 = 9.8 units.
    EXPECT_NEAR(o.GetTransform().Position().z - start, 10 * 50 * 0.02f * 0.98f, 1e-3f)
        << "drag acts within each step";
    EXPECT_NEAR(o.GetComponent<Rigidbody>()->Position().z, o.GetTransform().Position().z, 1e-5f);
}

TEST_F(PhysicsTest, ABodyPushedByAKinematicOneMovesAside) {
    SceneObject& pusher = Box("Pusher", {-2, 0, 0}, glm::vec3(1), false, BodyKind::Kinematic);
    SceneObject& crate = Box("Crate", {0, 0, 0}, glm::vec3(1), false, BodyKind::Dynamic);
    // The pusher's centre goes from x -2 to 0 in steps of 0.1. The unit boxes meet when it reaches
    // -1, halfway through, and the remaining travel has to shift the crate.
    for (int i = 0; i < 20; ++i) {
        pusher.GetTransform().Translate({0.1f, 0, 0}, Space::World);
        Step();
    }
    EXPECT_GT(crate.GetTransform().Position().x, 0.3f);
    // The recorder logs collision enters, so the whole push has to count as one contact.
    EXPECT_EQ(Recorder(crate).Joined(), "hit:Pusher");
}

TEST_F(PhysicsTest, ForcesImpulsesAndMovesChangeTheBodyAtTheNextStep) {
    SceneObject& o = Box("Body", {0, 0, 0}, glm::vec3(1), false, BodyKind::Dynamic);
    auto& rb = *o.GetComponent<Rigidbody>();
    rb.SetMass(2);
    rb.AddForce({0, 0, 10});  // 5 m/s² for one step of 0.02 s
    Step();
    EXPECT_NEAR(rb.Velocity().z, 0.1f, 1e-5f);
    rb.AddImpulse({4, 0, 0});  // 2 m/s at once
    // No step lies between the impulse and this check: 4 / 2 kg shows in the velocity at once,
    // unlike the force above.
    EXPECT_NEAR(rb.Velocity().x, 2.0f, 1e-5f);

    SceneObject& k = Box("Mover", {0, 5, 0}, glm::vec3(1), false, BodyKind::Kinematic);
    auto& mover = *k.GetComponent<Rigidbody>();
    Step();                        // in place, so that the move below is a move
    mover.AddForce({0, 0, 1000});  // kinematic bodies ignore forces
    mover.MovePosition({1, 5, 0});
    mover.MoveRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    // Both targets are reached within this one step, so the reported velocity is 1 / 0.02 = 50. A
    // force that took effect would push z away from 0 and fail the distance check.
    Step();
    EXPECT_NEAR(glm::distance(mover.Position(), glm::vec3(1, 5, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::angle(mover.Rotation()), glm::radians(90.0f), 1e-4f);
    EXPECT_NEAR(mover.Velocity().x, 1.0f / 0.02f, 1e-2f) << "the move took one step";
}

TEST_F(PhysicsTest, InterpolationShowsAPoseBetweenStepsEveryFrame) {
    Harness fine{Harness::Settings{.frameStep = 1.0f / 120}};  // several frames per step
    auto make = [&](const char* name, bool interpolate) -> SceneObject& {
        SceneObject& o = fine.GetWorld().CreateObject(name);
        o.AddComponent<BoxCollider>();
        auto& rb = o.AddComponent<Rigidbody>();
        rb.SetUseGravity(false);
        rb.SetInterpolate(interpolate);
        rb.SetVelocity({0, 0, 6});
        return o;
    };
    SceneObject& smooth = make("Smooth", true);
    SceneObject& plain = make("Plain", false);
    fine.StepFrames(3);  // the first step, before which there is nothing to move between
    int smoothRepeats = 0, plainRepeats = 0;
    float smoothZ = smooth.GetTransform().Position().z, plainZ = plain.GetTransform().Position().z;
    // 60 frames last 0.5 s, which holds about 25 steps. The plain body thus moves on about 25
    // frames and repeats its position on about 35, above the 20 asked for.
    for (int frame = 0; frame < 60; ++frame) {
        fine.StepFrames(1);
        const float s = smooth.GetTransform().Position().z, p = plain.GetTransform().Position().z;
        // Exact comparison is meant here: a frame without a new pose leaves the very same float,
        // and each match adds 1.
        smoothRepeats += s == smoothZ;
        plainRepeats += p == plainZ;
        // The shown pose lies between past steps, so it may trail the body's own position but not
        // run ahead of it.
        EXPECT_LE(s, smooth.GetComponent<Rigidbody>()->Position().z + 1e-5f) << "frame " << frame;
        smoothZ = s;
        plainZ = p;
    }
    EXPECT_EQ(smoothRepeats, 0) << "the interpolated body moves every frame";
    EXPECT_GT(plainRepeats, 20) << "the plain one only moves on frames with a step";
    EXPECT_NEAR(smooth.GetComponent<Rigidbody>()->Position().z,
                plain.GetComponent<Rigidbody>()->Position().z, 1e-5f)
        << "interpolation changes only what is shown";
}

TEST_F(PhysicsTest, SettingsMadeWhileInactiveApplyWhenTheBodyJoins) {
    SceneObject& o = GetWorld().CreateObject("Later");
    o.SetActive(false);
    o.AddComponent<BoxCollider>();
    auto& rb = o.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetVelocity({1, 0, 0});
    EXPECT_EQ(harness.GetPhysics().BodyCount(), 0u);
    o.SetActive(true);
    // One second at 1 unit per second, so the velocity set while inactive must have carried over
    // whole.
    Step(50);
    EXPECT_NEAR(o.GetTransform().Position().x, 1.0f, 1e-3f);
    o.SetActive(false);
    // Checked without a step: switching off takes body and collider out immediately.
    EXPECT_EQ(harness.GetPhysics().BodyCount(), 0u);
    EXPECT_EQ(harness.GetPhysics().ColliderCount(), 0u);
    EXPECT_NEAR(rb.Velocity().x, 1.0f, 1e-5f) << "velocity is kept while out of the world";
}

}  // namespace
}  // namespace physics_test
