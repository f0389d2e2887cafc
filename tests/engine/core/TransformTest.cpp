// World placement under a parent: the derived world and world-to-local matrices are kept between
// calls, so every way of moving a parent or a child must make them read afresh.

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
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

// The world matrix is composed from the parts by hand; its values must be exactly what translate *
// rotate * scale gives, or replays drift, and a position must keep the sign of a zero too, since
// positions are written out as they stand.
TEST_F(TransformTest, TheWorldMatrixIsExactlyTranslateRotateScale) {
    struct Placement {
        const char* name;
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    const Placement placements[] = {
        {"identity", glm::vec3(0), glm::quat(1, 0, 0, 0), glm::vec3(1)},
        {"-0 coordinates", {-0.0f, 2, -0.0f}, glm::quat(1, 0, 0, 0), glm::vec3(1)},
        {"uneven scale",
         {1.5f, -3, 7},
         glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 3))),
         {2, 0.5f, 3}},
        {"mirrored", {-2, 0, 4}, glm::angleAxis(2.5f, glm::vec3(1, 0, 0)), {-1, 1, 1}},
    };
    SceneObject& root = world.CreateObject("root");
    for (const Placement& p : placements) {
        for (SceneObject* object : {&root, &child}) {
            Transform& t = object->GetTransform();
            t.SetLocalPosition(p.position);
            t.SetLocalRotation(p.rotation);
            t.SetLocalScale(p.scale);
            const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.LocalPosition()) *
                                    glm::mat4_cast(t.LocalRotation()) *
                                    glm::scale(glm::mat4(1.0f), t.LocalScale());
            const glm::mat4 expected =
                object == &root ? local : parent.GetTransform().LocalToWorld() * local;
            const glm::vec3 position = t.Position();  // asked before the matrix is built
            const glm::mat4& got = t.LocalToWorld();
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r)
                    EXPECT_EQ(got[c][r], expected[c][r])
                        << p.name << ", " << object->Name() << " [" << c << "][" << r << "]";
            for (int r = 0; r < 3; ++r) {
                EXPECT_EQ(std::signbit(got[3][r]), std::signbit(expected[3][r]))
                    << p.name << ", " << object->Name() << " position " << r;
                EXPECT_EQ(position[r], got[3][r]) << p.name << ", " << object->Name();
                EXPECT_EQ(std::signbit(position[r]), std::signbit(got[3][r])) << p.name;
            }
        }
    }
}

// A place asked for before the matrix is built skips building it; it must still be the very
// value the matrix then holds, over places whose sums round.
TEST_F(TransformTest, APlaceAskedAloneIsTheOneItsMatrixHolds) {
    parent.GetTransform().SetLocalRotation(
        glm::angleAxis(1.3f, glm::normalize(glm::vec3(3, -1, 2))));
    Transform& t = child.GetTransform();
    for (int i = 0; i < 200; ++i) {
        const float f = static_cast<float>(i);
        t.SetLocalPosition({std::sin(f) * 37.1f, std::cos(f * 1.3f) * 5.3f, f * 0.37f - 20.0f});
        const glm::vec3 alone = t.Position();
        const glm::vec3 fromMatrix(t.LocalToWorld()[3]);
        ASSERT_EQ(alone, fromMatrix) << "place " << i;
        ASSERT_EQ(t.Position(), fromMatrix) << "place " << i << ", read again";
    }
}

// A subtree is marked stale only down to where it already was, so every order of reading and
// moving levels must still give each level its placement afresh.
TEST_F(TransformTest, ReadsAfterMovesAtAnyLevelSeeEveryMove) {
    SceneObject& grandchild = world.CreateObject("grandchild", &child);
    grandchild.GetTransform().SetLocalPosition({0, 0, 1});
    Transform* levels[] = {&parent.GetTransform(), &child.GetTransform(),
                           &grandchild.GetTransform()};
    struct Step {
        int move;  // level moved, -1 none
        int read;  // level read, -1 none
    };
    const Step steps[] = {{-1, 2}, {1, -1}, {0, -1}, {-1, 2}, {0, 1}, {0, -1}, {2, -1},
                          {1, 0},  {0, 2},  {1, 2},  {1, 1},  {0, 2}, {-1, 2}};
    float x = 0;
    for (const Step& step : steps) {
        if (step.move >= 0) levels[step.move]->SetLocalPosition({x += 1, 0, 0});
        if (step.read >= 0) levels[step.read]->Position();
        glm::mat4 expected(1.0f);
        for (Transform* t : levels) {
            expected = expected * glm::translate(glm::mat4(1.0f), t->LocalPosition()) *
                       glm::mat4_cast(t->LocalRotation()) *
                       glm::scale(glm::mat4(1.0f), t->LocalScale());
            ExpectNear(t->Position(), glm::vec3(expected[3]), t->GetObject().Name().c_str());
        }
    }
}

// Caches that followed a body's move compare versions: a move of an ancestor is one step for
// every object below it, and a new parent never brings a version back to one already seen.
TEST_F(TransformTest, VersionsGrowByOneAMoveAndKeepGrowingUnderANewParent) {
    SceneObject& grandchild = world.CreateObject("grandchild", &child);
    Transform& t = grandchild.GetTransform();
    const uint64_t start = t.Version();
    parent.GetTransform().SetLocalPosition({1, 0, 0});
    child.GetTransform().SetLocalPosition({0, 1, 0});
    EXPECT_EQ(t.Version(), start + 2);
    SceneObject& still = world.CreateObject("still");  // a parent that never moved
    for (const bool keepWorld : {true, false}) {
        for (SceneObject* newParent : {&still, static_cast<SceneObject*>(nullptr), &parent}) {
            const uint64_t before = t.Version();
            const uint64_t childBefore = child.GetTransform().Version();
            child.GetTransform().Position();
            t.Position();  // matrices read, so the new parent must make them read afresh
            child.SetParent(newParent, keepWorld);
            EXPECT_GT(t.Version(), before) << keepWorld;
            EXPECT_GT(child.GetTransform().Version(), childBefore) << keepWorld;
            const glm::mat4 world = child.GetTransform().LocalToWorld();
            ExpectNear(t.Position(), glm::vec3(world * glm::vec4(t.LocalPosition(), 1)),
                       "the grandchild follows its parent's new place");
        }
    }
}

}  // namespace
}  // namespace engine
