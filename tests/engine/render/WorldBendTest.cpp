/*
 * Checks the bend that shifts points sideways and up or down by the square of their z distance
 * from a pivot. The point function is held to worked values, then serves as the reference for
 * directions, sphere radii and the controller. The controller takes its pivot from an object's
 * transform and is found through the world while it is enabled.
 */
#include "engine/render/WorldBend.h"
#include "engine/render/WorldBendController.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance, const char* what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}
}  // namespace

// The shift is bend * (dz / 150)^2, with dz measured from the pivot along z. At z 115 dz is 75, so
// a quarter of 30 is added: x is 1 + 7.5 = 8.5. At z -110 dz is -150, and squaring gives the full
// 30 again.
TEST(WorldBend, SizeIsTheShiftAtTheReferenceDistance) {
    const glm::vec3 pivot(3, 0, 40);
    struct Case {
        const char* name;
        glm::vec3 p;
        glm::vec2 bend;
        glm::vec3 expected;
    } cases[] = {
        {"pivot stays", pivot, {30, -30}, pivot},
        {"no bend", {5, 1, 900}, {0, 0}, {5, 1, 900}},
        {"right at reference", {0, 0, 190}, {30, 0}, {30, 0, 190}},
        {"down at reference", {0, 2, 190}, {0, -30}, {0, -28, 190}},
        {"half way is a quarter", {1, 0, 115}, {30, 30}, {8.5f, 7.5f, 115}},
        {"behind bends alike", {0, 0, -110}, {30, 0}, {30, 0, -110}},
    };
    for (const Case& c : cases) ExpectNear(WorldBend::BendPoint(c.p, pivot, c.bend), c.expected, 1e-4f, c.name);
}

TEST(WorldBend, DirectionsAndNormalsFollowTheBentSurface) {
    const glm::vec3 pivot(0, 0, 0);
    const glm::vec2 bend(30, -20);
    const float h = 0.01f;
    for (float z : {-60.0f, 0.0f, 35.0f, 120.0f, 400.0f}) {
        const glm::vec3 p(2, 1, z);
        // The bent direction is the derivative of the bent point along it.
        for (glm::vec3 dir : {glm::vec3(0, 0, 1), glm::vec3(1, 0, 0), glm::normalize(glm::vec3(1, 1, 2))}) {
            // A central difference is exact for a quadratic apart from rounding, hence the 2e-3
            // tolerance. BendDirection must not normalise: at z 120 the forward direction becomes
            // about (0.32, -0.21, 1).
            const glm::vec3 numeric =
                (WorldBend::BendPoint(p + dir * h, pivot, bend) - WorldBend::BendPoint(p - dir * h, pivot, bend)) /
                (2 * h);
            ExpectNear(WorldBend::BendDirection(p, dir, pivot, bend), numeric, 2e-3f, "direction");
        }
        // A bent normal stays perpendicular to the bent surface of the road (the xz plane).
        const glm::vec3 n = WorldBend::BendNormal(p, {0, 1, 0}, pivot, bend);
        EXPECT_NEAR(glm::dot(n, WorldBend::BendDirection(p, {0, 0, 1}, pivot, bend)), 0.0f, 1e-5f);
        // The shift depends on z alone, so sideways stays (1, 0, 0) and the normal may not lean in
        // x however the road curves.
        EXPECT_NEAR(glm::dot(n, WorldBend::BendDirection(p, {1, 0, 0}, pivot, bend)), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
    }
}

TEST(WorldBend, BentRadiusHoldsEveryBentPointOfTheSphere) {
    const glm::vec3 pivot(0, 0, 10), center(4, 1, 180);
    const glm::vec2 bend(30, 30);
    const float radius = 6;
    // The bend stretches the sphere: the point 6 further along z shifts 41.3 against the centre's
    // 38.5 in both x and y, so it ends about 7.2 from the bent centre and the plain radius would
    // miss it.
    const float bentRadius = WorldBend::BentRadius(center, radius, pivot, bend);
    const glm::vec3 bentCenter = WorldBend::BendPoint(center, pivot, bend);
    for (int i = 0; i < 64; ++i) {
        const float a = 0.3f * i, b = 0.17f * i;
        const glm::vec3 dir(std::cos(a) * std::cos(b), std::sin(b), std::sin(a) * std::cos(b));
        const glm::vec3 bent = WorldBend::BendPoint(center + dir * radius, pivot, bend);
        EXPECT_LE(glm::length(bent - bentCenter), bentRadius) << i;
    }
}

TEST(WorldBendController, BentPlacementMatchesTheBendFromItsPivot) {
    World world;
    SceneObject& rider = world.CreateObject("rider");
    rider.GetTransform().SetPosition({1.75f, 0, 250});
    auto& controller = world.CreateObject("bend").AddComponent<WorldBendController>();
    EXPECT_EQ(WorldBendController::ActiveOf(world), &controller);
    controller.SetBendPivot(rider.GetTransform());
    controller.SetHorizontalBendSize(30);
    controller.SetVerticalBendSize(-15);

    // This is 60 past the pivot, a factor of (60 / 150)^2 = 0.16 and a shift of (4.8, -2.4).
    const glm::vec3 p(-3.5f, 0.4f, 310);
    ExpectNear(controller.BentPosition(p),
               WorldBend::BendPoint(p, {1.75f, 0, 250}, {30, -15}), 1e-5f, "position");

    // A car driving along +z is turned so that its forward axis follows the bent road.
    const glm::quat q = controller.BentRotation(p, {0, 0, 1}, {1, 0, 0});
    const glm::vec3 roadAhead = glm::normalize(controller.BentPosition(p + glm::vec3(0, 0, 0.01f)) -
                                               controller.BentPosition(p - glm::vec3(0, 0, 0.01f)));
    ExpectNear(q * glm::vec3(0, 0, 1), roadAhead, 1e-3f, "forward");
    EXPECT_NEAR(glm::dot(q * glm::vec3(1, 0, 0), roadAhead), 0.0f, 1e-4f);
    EXPECT_GT((q * glm::vec3(0, 1, 0)).y, 0.9f);

    // Without a pivot (its object destroyed) the bend is measured from the origin.
    world.Destroy(rider);
    // No step runs after Destroy, so the controller must notice the lost pivot at once.
    ExpectNear(controller.BentPosition(p), WorldBend::BendPoint(p, glm::vec3(0.0f), {30, -15}),
               1e-5f, "no pivot");
    controller.SetEnabled(false);
    EXPECT_EQ(WorldBendController::ActiveOf(world), nullptr);
}
