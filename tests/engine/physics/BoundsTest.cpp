/*
 * Checks the world-space box that a collider reports, the overlap and containment rules of Bounds,
 * and the naming and filtering of Layers. The collider test builds a parent and a child in the
 * fixture's world and compares the result with boxes worked out by hand, while the Bounds test
 * needs no world. Layers are static state, so the last test also checks that a new Harness clears
 * what was set.
 */
#include "PhysicsFixture.h"
#include "engine/physics/Layers.h"
#include "engine/render/Bounds.h"

namespace physics_test {
namespace {

// Allows 1e-4 per axis, since the turned cases go through sines and cosines that do not come out
// exact.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4f) << what << ", axis " << i;
}

TEST_F(PhysicsTest, ColliderBoundsEncloseTheTurnedAndScaledBox) {
    struct Case {
        const char* name;
        glm::vec3 position, eulerDegrees, scale, parentScale;
        glm::vec3 center, size;          // the collider's, local
        glm::vec3 worldCenter, extents;  // expected
    };
    const float r2 = std::sqrt(2.0f);
    // Extents are half sizes. In the eighth turn, x and z each add 1 * cos 45 = 0.7071 to both
    // axes, giving 1.4142, which is r2. With its own scale, the half size (1, 0.5, 2) times (1, 2,
    // 3) gives (1, 1, 6). The parent's stretch acts after the child's turn, so it widens world x
    // to 1; applied before the turn it would end up on z.
    const Case cases[] = {
        {"plain",
         {1, 2, 3},
         {0, 0, 0},
         {1, 1, 1},
         {1, 1, 1},
         {0, 0, 0},
         {2, 1, 4},
         {1, 2, 3},
         {1, 0.5f, 2}},
        {"quarter turn swaps x and z",
         {0, 0, 0},
         {0, 90, 0},
         {1, 1, 1},
         {1, 1, 1},
         {0, 0, 1},
         {2, 1, 4},
         {1, 0, 0},
         {2, 0.5f, 1}},
        {"eighth turn widens",
         {0, 0, 0},
         {0, 45, 0},
         {1, 1, 1},
         {1, 1, 1},
         {0, 0, 0},
         {2, 1, 2},
         {0, 0, 0},
         {r2, 0.5f, r2}},
        {"own scale",
         {0, 0, 0},
         {0, 0, 0},
         {1, 2, 3},
         {1, 1, 1},
         {0, 1, 0},
         {2, 1, 4},
         {0, 2, 0},
         {1, 1, 6}},
        {"turned inside a stretched parent",
         {0, 0, 0},
         {0, 90, 0},
         {1, 1, 1},
         {2, 1, 1},
         {0, 0, 0},
         {1, 1, 1},
         {0, 0, 0},
         {1, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SceneObject& parent = GetWorld().CreateObject("Parent");
        parent.GetTransform().SetLocalScale(c.parentScale);
        SceneObject& o = GetWorld().CreateObject("Box", &parent);
        o.GetTransform().SetLocalPosition(c.position);
        o.GetTransform().SetLocalEulerAngles(c.eulerDegrees);
        o.GetTransform().SetLocalScale(c.scale);
        auto& box = o.AddComponent<BoxCollider>();
        box.SetCenter(c.center);
        box.SetSize(c.size);
        // No step runs between the setters and this read, so the bounds must follow the transforms
        // as they stand now.
        const Bounds b = box.GetBounds();
        ExpectNear(b.Center(), c.worldCenter, c.name);
        ExpectNear(b.Extents(), c.extents, c.name);
        ExpectNear(b.Max() - b.Min(), 2.0f * c.extents, c.name);
        GetWorld().Destroy(parent);
    }
}

TEST(Bounds, IntersectsAndContainsAreClosed) {
    const engine::Bounds unit({0, 0, 0}, {2, 2, 2});
    struct Case {
        const char* name;
        glm::vec3 center, size;
        bool intersects;
    };
    // The second argument is the full size, so unit spans -1 to 1. A box centred at x = 2 spans 1
    // to 3 and shares only the plane x = 1, which counts. At z = 2.01 it starts at 1.01, and that
    // gap on one axis is enough to separate them.
    const Case cases[] = {
        {"inside", {0.2f, 0, 0}, {0.5f, 0.5f, 0.5f}, true},
        {"touching a face", {2, 0, 0}, {2, 2, 2}, true},
        {"touching an edge", {2, 2, 0}, {2, 2, 2}, true},
        {"apart on one axis only", {0, 0, 2.01f}, {2, 2, 2}, false},
    };
    for (const Case& c : cases) {
        const engine::Bounds other(c.center, c.size);
        EXPECT_EQ(unit.Intersects(other), c.intersects) << c.name;
        EXPECT_EQ(other.Intersects(unit), c.intersects) << c.name;
    }
    EXPECT_TRUE(unit.Contains({1, -1, 0.5f}));
    EXPECT_FALSE(unit.Contains({1.001f, 0, 0}));
    // The corners are given mixed up: x runs from 3 to 1 and must be sorted for each axis on its
    // own.
    const engine::Bounds span = engine::Bounds::FromMinMax({3, 0, 0}, {1, 2, 4});
    EXPECT_EQ(span.Min(), glm::vec3(1, 0, 0));
    EXPECT_EQ(span.Max(), glm::vec3(3, 2, 4));
}

TEST_F(PhysicsTest, LayersAreNamedAndMaskedAndResetWithTheHarness) {
    Layers::SetName(8, "TrafficCar");
    Layers::SetName(9, "TrafficCarVolume");
    EXPECT_EQ(Layers::NameToLayer("TrafficCar"), 8);
    EXPECT_EQ(Layers::LayerToName(9), "TrafficCarVolume");
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::GetMask("TrafficCar", "TrafficCarVolume"), (1 << 8) | (1 << 9));
    // An unknown name gives -1, which must not be used as a shift count; GetMask skips such names
    // instead.
    EXPECT_EQ(Layers::NameToLayer("Nowhere"), -1);
    EXPECT_EQ(Layers::GetMask("Nowhere", "TrafficCar"), 1 << 8) << "unknown names add nothing";
    EXPECT_EQ(Layers::LayerToName(40), "");
    Layers::IgnoreLayerCollision(8, 9);
    // Set as (8, 9) and read as (9, 8): the matrix is symmetric.
    EXPECT_TRUE(Layers::GetIgnoreLayerCollision(9, 8));

    // Constructing a harness is enough to reset the static tables.
    Harness fresh;
    EXPECT_EQ(Layers::NameToLayer("TrafficCar"), -1);
    EXPECT_FALSE(Layers::GetIgnoreLayerCollision(8, 9));
}

}  // namespace
}  // namespace physics_test
