/*
 * Casts rays and overlap boxes into a row of unit boxes and compares the answers with distances
 * worked out by hand. The fixture builds the row afresh before each test, so a test may move,
 * disable or switch off a box without disturbing another. A ray's distance runs to the near face,
 * half a unit before the box's centre. Where a test changes something between two queries without
 * a step, an outdated placement would show as a wrong distance or name.
 */
#include <algorithm>
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"

namespace physics_test {
namespace {

// Unit boxes in a row along +z: a trigger at z 3 and a solid at z 5 on layer 8, a solid at
// z 15 on layer 9, and at z 20 a solid child of a moving body on layer 10.
class QueryTest : public PhysicsTest {
  protected:
    void SetUp() override {
        trigger = &Box("Trigger", {0, 0, 3}, glm::vec3(1), true);
        trigger->SetLayer(8);
        near = &Box("Near", {0, 0, 5});
        near->SetLayer(8);
        far = &Box("Far", {0, 0, 15});
        far->SetLayer(9);
        SceneObject& car = GetWorld().CreateObject("Car");
        car.GetTransform().SetPosition({0, 0, 20});
        body = &car.AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        // Box sets a world position, so the child stands at z 20, not at 40 under its parent. It
        // gets no body of its own and belongs to the one on Car.
        carBody = &Box("CarBody", {0, 0, 20}, glm::vec3(1), false, BodyKind::None, &car);
        carBody->SetLayer(10);
        Step();
    }

    SceneObject* trigger = nullptr;
    SceneObject* near = nullptr;
    SceneObject* far = nullptr;
    SceneObject* carBody = nullptr;
    Rigidbody* body = nullptr;
};

constexpr int kAll = Layers::kAllLayers;
// Bits combine with |: Bit(9) | Bit(10) is 512 + 1024 = 1536.
constexpr int Bit(int layer) {
    return 1 << layer;
}

TEST_F(QueryTest, RaycastFindsTheNearestColliderThatPassesMaskTriggersAndDistance) {
    struct Case {
        const char* name;
        float maxDistance;
        int mask;
        QueryTriggers triggers;
        const char* expected;  // nullptr: no hit
        // Also the z of the hit point, because the rays start at the origin and run along +z.
        float distance;
    };
    const Case cases[] = {
        {"nearest is the trigger", Physics::kInfinity, kAll, QueryTriggers::Collide, "Trigger",
         2.5f},
        {"triggers ignored", Physics::kInfinity, kAll, QueryTriggers::Ignore, "Near", 4.5f},
        {"mask skips layer 8", Physics::kInfinity, Bit(9) | Bit(10), QueryTriggers::Collide, "Far",
         14.5f},
        {"compound child by its own layer", Physics::kInfinity, Bit(10), QueryTriggers::Collide,
         "CarBody", 19.5f},
        {"just reaching", 4.51f, kAll, QueryTriggers::Ignore, "Near", 4.5f},
        {"stops short", 4.49f, kAll, QueryTriggers::Ignore, nullptr, 0},
        {"empty mask", Physics::kInfinity, 0, QueryTriggers::Collide, nullptr, 0},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        // The direction has length 2, yet distances are in world units: the trigger's face must
        // come back as 3 - 0.5 = 2.5, not 1.25.
        const bool found =
            Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit, c.maxDistance, c.mask, c.triggers);
        ASSERT_EQ(found, c.expected != nullptr) << c.name;
        // The overload that fills in no hit must give the same answer.
        EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 2}, c.maxDistance, c.mask, c.triggers), found)
            << c.name;
        // Rows without a hit have a null expected name, which must not reach the string comparison
        // below.
        if (!found) continue;
        EXPECT_EQ(hit.Object().Name(), c.expected) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f) << c.name;
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f) << c.name;
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, Bit(10)));
    EXPECT_EQ(hit.AttachedRigidbody(), body);
}

TEST_F(QueryTest, RaycastSeesDisabledAndHandMovedCollidersAsTheyAreNow) {
    near->GetComponent<BoxCollider>()->SetEnabled(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, kAll, QueryTriggers::Ignore));
    EXPECT_EQ(hit.Object().Name(), "Far") << "a disabled collider is not hit";

    // Near is still disabled, so the ray runs on to Far's new face at 8 - 0.5 = 7.5.
    far->GetTransform().SetPosition({0, 0, 8});  // no step in between
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, kAll, QueryTriggers::Ignore));
    EXPECT_EQ(hit.Object().Name(), "Far");
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);

    // a body's child moves with the body
    body->SetVelocity({0, 0, -50});
    // Ten steps of 0.02 s at -50 carry the body from z 20 to 10, its child's face to 9.5. That
    // stops short of Far, which now ends at 8.5, so no contact disturbs the distance.
    Step(10);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Bit(10)));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-2f);
}

// Rays cast one after the other with no step between them share one placement of the world
// while nothing changes; every kind of change between two of them must still be seen.
TEST_F(QueryTest, BackToBackRaysSeeEveryChangeMadeBetweenThem) {
    struct Case {
        const char* name;
        void (*change)(SceneObject& near);
        float distance;  // to the first solid hit along +z from the origin, on layers 8 and 9
    };
    // With the probe at z 5, growing it to depth 3 brings its face to 5 - 1.5 = 3.5, and moving
    // the holder by 2 takes the face to 6.5. Once the probe is out of reach of the ray, Far
    // answers at 14.5.
    const Case cases[] = {
        {"unchanged", [](SceneObject&) {}, 4.5f},
        {"moved",
         [](SceneObject& o) {
             o.GetTransform().SetPosition({0, 0, 7});
         },
         6.5f},
        {"grown",
         [](SceneObject& o) {
             o.GetComponent<BoxCollider>()->SetSize({1, 1, 3});
         },
         3.5f},
        {"left the mask's layers", [](SceneObject& o) { o.SetLayer(10); }, 14.5f},
        {"switched off", [](SceneObject& o) { o.SetActive(false); }, 14.5f},
        {"parent moved",
         [](SceneObject& o) {
             o.Parent()->GetTransform().SetPosition({0, 0, 2});
         },
         6.5f},
    };
    for (const Case& c : cases) {
        SceneObject& holder = GetWorld().CreateObject("Holder");
        SceneObject& box = Box("Probe", {0, 0, 5}, glm::vec3(1), false, BodyKind::None, &holder);
        box.SetLayer(8);
        // Near fills the same space as the probe and would answer in its place once the probe
        // moved or went away.
        near->SetActive(false);
        RaycastHit hit;
        const int mask = Bit(8) | Bit(9);
        // This first ray makes the query place the world before the change; without it the second
        // ray would have nothing outdated to reuse.
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, mask, QueryTriggers::Ignore));
        EXPECT_NEAR(hit.distance, 4.5f, 1e-3f) << c.name;
        c.change(box);
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, mask, QueryTriggers::Ignore))
            << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
        GetWorld().Destroy(holder);
        Step();
    }
}

TEST_F(QueryTest, RaycastAllListsEveryColliderNearestFirst) {
    std::vector<RaycastHit> hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    std::vector<std::string> names;
    for (const RaycastHit& h : hits) names.push_back(h.Object().Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Trigger", "Near", "Far", "CarBody"}));

    // The vector still holds the four hits from above. Far at 14.5 lies beyond the limit of 10 and
    // the trigger is ignored, so one hit remains, and it must replace the Trigger entry at index
    // 0.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, hits, 10.0f, kAll, QueryTriggers::Ignore),
              1u);
    EXPECT_EQ(hits[0].Object().Name(), "Near");
}

TEST_F(QueryTest, OverlapBoxFindsCollidersTouchingOrInsideTheTurnedBox) {
    const glm::quat none(1, 0, 0, 0);
    const glm::quat quarterTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    struct Case {
        const char* name;
        glm::vec3 center, half;
        glm::quat rotation;
        int mask;
        QueryTriggers triggers;
        std::vector<std::string> expected;
    };
    // Sizes are half extents: centre 4 with half 1.6 covers z 2.4 to 5.6, around both boxes. Near
    // ends at 5.5, where the touching box begins, and the next one begins at 5.51. The long box
    // covers z 5 to 10, but after a quarter turn about y its length lies along x and it covers
    // only 7.4 to 7.6.
    const std::vector<Case> cases = {
        {"spans trigger and solid",
         {0, 0, 4},
         {1, 1, 1.6f},
         none,
         kAll,
         QueryTriggers::Collide,
         {"Near", "Trigger"}},
        {"triggers ignored", {0, 0, 4}, {1, 1, 1.6f}, none, kAll, QueryTriggers::Ignore, {"Near"}},
        {"touching a face counts",
         {0, 0, 6},
         {0.5f, 0.5f, 0.5f},
         none,
         kAll,
         QueryTriggers::Collide,
         {"Near"}},
        {"a hair's gap does not",
         {0, 0, 6.01f},
         {0.5f, 0.5f, 0.5f},
         none,
         kAll,
         QueryTriggers::Collide,
         {}},
        {"long along z reaches back",
         {0, 0, 7.5f},
         {0.1f, 0.1f, 2.5f},
         none,
         kAll,
         QueryTriggers::Collide,
         {"Near"}},
        {"turned across z does not",
         {0, 0, 7.5f},
         {0.1f, 0.1f, 2.5f},
         quarterTurn,
         kAll,
         QueryTriggers::Collide,
         {}},
        {"mask picks the body's child",
         {0, 0, 17.5f},
         {1, 1, 3},
         none,
         Bit(10),
         QueryTriggers::Collide,
         {"CarBody"}},
        {"mask leaves out layer 10",
         {0, 0, 17.5f},
         {1, 1, 3},
         none,
         Bit(9),
         QueryTriggers::Collide,
         {"Far"}},
    };
    std::vector<Collider*> found;
    for (const Case& c : cases) {
        // The vector is reused from row to row, so a row that expects nothing after one that found
        // Near also shows that old results are dropped.
        Physics::OverlapBox(c.center, c.half, found, c.rotation, c.mask, c.triggers);
        std::vector<std::string> names;
        for (Collider* col : found) names.push_back(col->GetObject().Name());
        // Sorted because the order of overlap results is not part of the check; the expected lists
        // are alphabetical.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.expected) << c.name;
    }
}

}  // namespace
}  // namespace physics_test
