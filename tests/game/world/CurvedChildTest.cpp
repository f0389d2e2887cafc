// Objects that must sit on the bent road: a curved child follows its anchor through the bend;
// a forward mover drives along its own axis.

#include <gtest/gtest.h>

#include "engine/render/WorldBendController.h"
#include "engine/testing/Harness.h"
#include "game/core/ReferencesManager.h"
#include "game/world/CurvedChild.h"
#include "game/world/ForwardMover.h"

namespace game {
namespace {

// The child must apply its offset to the car's straight position first and bend the sum
// afterwards. The car's own transform stays unbent, so the expected place can be worked out from
// it.
TEST(CurvedChild, SitsWhereTheBendDrawsItsPlaceBesideTheAnchor) {
    engine::Harness h;
    engine::World& world = h.GetWorld();
    auto& registry = world.CreateObject("ReferencesManager").AddComponent<ReferencesManager>();
    auto& bend = world.CreateObject("Bend").AddComponent<engine::WorldBendController>();
    bend.horizontalBendSize = 30;
    bend.verticalBendSize = -10;
    registry.worldBendingController = engine::Ref<engine::WorldBendController>(bend);

    engine::SceneObject& car = world.CreateObject("Car");
    car.GetTransform().SetPosition({3.5f, 0, 80});
    auto& mover = car.AddComponent<ForwardMover>();
    mover.speed = 12;
    engine::SceneObject& glow = world.CreateObject("Glow");
    glow.GetTransform().SetPosition({3.5f, 1, 82});  // 2 m ahead of the car, 1 m up
    // The child stays off until its anchor is set, so it is first enabled with the car known.
    glow.SetActive(false);
    auto& child = glow.AddComponent<CurvedChild>();
    child.car = engine::Ref<engine::SceneObject>(car);
    glow.SetActive(true);

    h.StepSeconds(1);
    // The offset comes from the starting places: (3.5, 1, 82) - (3.5, 0, 80) = (0, 1, 2).
    EXPECT_NEAR(child.localOffset.z, 2, 1e-4f);
    EXPECT_NEAR(child.localOffset.y, 1, 1e-4f);
    const glm::vec3 carZ = car.GetTransform().Position();
    // Measured against the world's own game time, so the distance matches the frames really
    // stepped: about 80 + 12 = 92 after one second.
    EXPECT_NEAR(carZ.z, 80 + 12 * h.GetWorld().GetTime().gameTime, 0.05f)
        << "12 m/s along its forward axis";
    const glm::vec3 straight = carZ + glm::vec3(0, 1, 2);
    const glm::vec3 expected = bend.BentPosition(straight);
    const glm::vec3 actual = glow.GetTransform().Position();
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
    // Guards against a bend of zero, with which the comparisons above would pass without testing
    // anything.
    EXPECT_GT(actual.x, straight.x + 1) << "bent to the right";
}

}  // namespace
}  // namespace game
