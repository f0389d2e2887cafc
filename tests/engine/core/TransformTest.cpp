// World placement under a parent: the derived world and world-to-local matrices are kept between
// calls, so every way of moving a parent or a child must make them read afresh.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, const char* what) {
    EXPECT_LT(glm::length(a - b), 1e-4f) << what;
}

class TransformTest : public ::testing::Test {
  protected:
    TransformTest() {
        parent.GetTransform().SetLocalPosition({5, 1, -2});
        parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
        parent.GetTransform().SetLocalScale(glm::vec3(2));
    }
    World world;
    SceneObject& parent = world.CreateObject("parent");
    SceneObject& child = world.CreateObject("child", &parent);
};

TEST_F(TransformTest, PlacingInWorldSpaceAtOnceMatchesPlacingPositionThenRotation) {
    SceneObject& other = world.CreateObject("other", &parent);
    const glm::vec3 p(3, 4, 5);
    const glm::quat q = glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 3)));
    child.GetTransform().SetPositionAndRotation(p, q);
    other.GetTransform().SetRotation(q);
    other.GetTransform().SetPosition(p);
    EXPECT_EQ(child.GetTransform().LocalPosition(), other.GetTransform().LocalPosition());
    EXPECT_EQ(child.GetTransform().LocalRotation(), other.GetTransform().LocalRotation());
    ExpectNear(child.GetTransform().Position(), p, "at the world position asked for");
}

TEST_F(TransformTest, AMovedParentCarriesItsChildAndItsWorldToLocal) {
    Transform& t = child.GetTransform();
    t.SetPosition({1, 2, 3});
    const uint64_t version = t.Version();
    ExpectNear(parent.GetTransform().InverseTransformPoint(t.Position()), t.LocalPosition(),
               "the parent's inverse undoes its placement");
    struct Move {
        const char* name;
        void (*apply)(Transform&);
    };
    const Move moves[] = {
        {"position",
         [](Transform& p) {
             p.SetPosition({-4, 0, 9});
         }},
        {"rotation", [](Transform& p) { p.SetRotation(glm::angleAxis(1.1f, glm::vec3(0, 0, 1))); }},
        {"scale",
         [](Transform& p) {
             p.SetLocalScale({1, 3, 0.5f});
         }},
        {"both at once",
         [](Transform& p) {
             p.SetPositionAndRotation({2, 2, 2}, glm::quat(1, 0, 0, 0));
         }},
    };
    uint64_t last = version;
    for (const Move& m : moves) {
        m.apply(parent.GetTransform());
        EXPECT_GT(t.Version(), last) << m.name;
        last = t.Version();
        const glm::mat4& world = parent.GetTransform().LocalToWorld();
        ExpectNear(t.Position(), glm::vec3(world * glm::vec4(t.LocalPosition(), 1)), m.name);
        ExpectNear(parent.GetTransform().InverseTransformPoint(t.Position()), t.LocalPosition(),
                   m.name);
        t.SetPosition({1, 2, 3});  // placed in world space through the parent's new inverse
        ExpectNear(t.Position(), {1, 2, 3}, m.name);
    }
}

}  // namespace
}  // namespace engine
