#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GlowLight.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SpotLight.h"
#include "engine/render/WorldBend.h"
#include "engine/render/WorldBendController.h"

using namespace engine;

namespace {
// A camera at the origin looking down +z, and shared mesh and materials for the cars.
class RenderQueueTest : public ::testing::Test {
  protected:
    RenderQueueTest() {
        SceneObject& cam = world.CreateObject("camera");
        cam.SetTag("MainCamera");
        camera = &cam.AddComponent<Camera>();
        camera->farClipPlane = 500;
    }
    MeshRenderer& Car(glm::vec3 at, std::shared_ptr<Material> material) {
        SceneObject& o = world.CreateObject("car");
        o.GetTransform().SetPosition(at);
        return o.AddComponent<MeshRenderer>(box, std::move(material));
    }
    RenderQueue Build() {
        RenderQueue q;
        q.Build(world, *camera, 16.0f / 9.0f);
        return q;
    }

    World world;
    Camera* camera = nullptr;
    std::shared_ptr<Mesh> box = MeshBuilder::Box({2, 1.5f, 4});
    std::shared_ptr<Material> red = std::make_shared<Material>("red", glm::vec4(1, 0, 0, 1));
    std::shared_ptr<Material> blue = std::make_shared<Material>("blue", glm::vec4(0, 0, 1, 1));
};
}  // namespace

TEST_F(RenderQueueTest, SameMeshAndMaterialShareOneInstancedBatch) {
    for (int i = 0; i < 5; ++i) Car({0, 0, 20.0f + 10 * i}, red);
    Car({3, 0, 30}, blue);
    const RenderQueue q = Build();
    ASSERT_EQ(q.OpaqueBatches().size(), 2u);
    size_t instances = 0;
    for (const auto& b : q.OpaqueBatches()) instances += b.instanceCount;
    EXPECT_EQ(instances, 6u);
    EXPECT_EQ(q.InstanceMatrices().size(), 6u);
    const RenderStats s = q.Stats();
    EXPECT_EQ(s.drawCalls, 2u + 1u);  // two batches and the sky
    EXPECT_EQ(s.triangles, 6u * 12u + RenderQueue::kSkyTriangles);
}

// The depth test skips shading what lies behind something already drawn: a batch's cars come
// nearest the camera first, whatever order they were made in.
TEST_F(RenderQueueTest, ABatchDrawsItsInstancesNearestFirst) {
    for (float z : {60.0f, 20.0f, 90.0f, 35.0f, -3.0f}) Car({0, 0, z}, red);
    camera->GetTransform().SetPosition({0, 0, -5});
    const RenderQueue q = Build();
    ASSERT_EQ(q.OpaqueBatches().size(), 1u);
    std::vector<float> zs;
    for (const glm::mat4& m : q.InstanceMatrices()) zs.push_back(m[3].z);
    EXPECT_EQ(zs, (std::vector<float>{-3.0f, 20.0f, 35.0f, 60.0f, 90.0f}));
}

TEST_F(RenderQueueTest, SwitchedOffAndUnseenRenderersAreNotDrawn) {
    MeshRenderer& ahead = Car({0, 0, 30}, red);
    Car({0, 0, -30}, red);   // behind the camera
    Car({0, 0, 900}, red);   // past the far plane
    Car({200, 0, 30}, red);  // far outside the side of the view
    SceneObject& parked = world.CreateObject("parked");
    parked.AddComponent<MeshRenderer>(box, red).GetTransform().SetPosition({0, 0, 40});
    parked.SetActive(false);

    RenderQueue q = Build();
    EXPECT_EQ(q.Stats().renderers, 4u);
    EXPECT_EQ(q.Stats().visible, 1u);

    ahead.SetEnabled(false);
    q = Build();
    EXPECT_EQ(q.Stats().renderers, 3u);
    EXPECT_TRUE(q.OpaqueBatches().empty());
    EXPECT_EQ(q.Stats().drawCalls, 1u);
    // Switching back on draws it again.
    ahead.SetEnabled(true);
    parked.SetActive(true);
    EXPECT_EQ(Build().Stats().visible, 2u);
}

TEST_F(RenderQueueTest, CullingFollowsTheBend) {
    // 200 m ahead and 230 m to the right: outside the straight view (its edge is 205 m out
    // there), inside once the road bends left by 30 (a shift of 53 m there).
    Car({230, 0, 200}, red);
    EXPECT_EQ(Build().Stats().visible, 0u);
    auto& bend = world.CreateObject("bend").AddComponent<WorldBendController>();
    bend.SetHorizontalBendSize(-30);
    EXPECT_EQ(Build().Stats().visible, 1u);
}

TEST_F(RenderQueueTest, BatchesSplitAtTheInstanceLimitAndGlowMaterialsDrawApart) {
    for (uint32_t i = 0; i < RenderQueue::kMaxInstancesPerBatch + 3; ++i)
        Car({0, 0, 10.0f + i}, red);
    auto lens = std::make_shared<Material>("lens");
    lens->SetGlow(true);
    Car({0, 0, 15}, lens);
    const RenderQueue q = Build();
    ASSERT_EQ(q.OpaqueBatches().size(), 2u);
    EXPECT_EQ(q.OpaqueBatches()[0].instanceCount, RenderQueue::kMaxInstancesPerBatch);
    EXPECT_EQ(q.OpaqueBatches()[1].instanceCount, 3u);
    ASSERT_EQ(q.GlowBatches().size(), 1u);
    EXPECT_EQ(q.GlowBatches()[0].material, lens.get());
}

TEST_F(RenderQueueTest, GlowsAtZeroIntensityCostNothing) {
    auto& head =
        world.CreateObject("head").AddComponent<GlowLight>(glm::vec4(1, 1, 0.8f, 1), 0.5f, 0.4f);
    head.GetTransform().SetPosition({0, 1, 20});
    auto& brake =
        world.CreateObject("brake").AddComponent<GlowLight>(glm::vec4(1, 0, 0, 1), 0.0f, 0.4f);
    brake.GetTransform().SetPosition({0, 1, 25});
    RenderQueue q = Build();
    ASSERT_EQ(q.Glows().size(), 1u);
    EXPECT_EQ(q.Glows()[0].color, glm::vec4(0.5f, 0.5f, 0.4f, 0.5f));
    EXPECT_EQ(q.Stats().drawCalls, 2u);  // sprites and sky
    head.SetIntensity(0);
    EXPECT_TRUE(Build().Glows().empty());
}

TEST_F(RenderQueueTest, MainCameraPrefersTheTaggedOne) {
    Camera& other = world.CreateObject("other").AddComponent<Camera>();
    EXPECT_EQ(Camera::MainOf(world), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::MainOf(world), &other);
    EXPECT_EQ(Camera::Main(), &other);
}

TEST_F(RenderQueueTest, OwnMaterialLeavesTheSharedOneAlone) {
    MeshRenderer& a = Car({0, 0, 20}, red);
    MeshRenderer& b = Car({0, 0, 30}, red);
    a.OwnMaterial().SetColor("_EmissionColor", glm::vec4(1, 1, 0, 1));
    EXPECT_EQ(red->EmissionColor(), glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(a.GetMaterial()->EmissionColor(), glm::vec4(1, 1, 0, 1));
    EXPECT_EQ(&a.OwnMaterial(), a.GetMaterial());  // made once
    EXPECT_EQ(b.GetMaterial(), red.get());
    EXPECT_EQ(Build().OpaqueBatches().size(), 2u);
}

// The headlight's cone reaches the frame as the first lamp that shines; a lamp put out, dark or
// without reach is no lamp, and the cone's cosines come from its angles.
TEST_F(RenderQueueTest, TheSpotOfTheFrameIsTheFirstLampThatShines) {
    SceneObject& dark = world.CreateObject("dark lamp");
    dark.AddComponent<SpotLight>(glm::vec4(1), 0.0f, 40.0f, 60.0f, 30.0f);
    SceneObject& lampObject = world.CreateObject("lamp");
    lampObject.GetTransform().SetPosition({1, 0.9f, 5});
    lampObject.GetTransform().SetEulerAngles({10, 0, 0});  // tipped down
    auto& lamp =
        lampObject.AddComponent<SpotLight>(glm::vec4(1, 0.5f, 0.25f, 1), 2.0f, 40.0f, 60.0f, 30.0f);
    const RenderQueue::Spot spot = Build().GetView().spot;
    ASSERT_TRUE(spot.on);
    EXPECT_EQ(spot.position, glm::vec3(1, 0.9f, 5));
    EXPECT_NEAR(spot.direction.y, -std::sin(glm::radians(10.0f)), 1e-4f);
    EXPECT_GT(spot.direction.z, 0.9f);
    EXPECT_EQ(spot.color, glm::vec3(2, 1, 0.5f));
    EXPECT_FLOAT_EQ(spot.range, 40.0f);
    EXPECT_NEAR(spot.cosOuter, std::cos(glm::radians(30.0f)), 1e-5f);
    EXPECT_NEAR(spot.cosInner, std::cos(glm::radians(15.0f)), 1e-5f);

    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"switched off", [&] { lampObject.SetActive(false); }},
        {"no light", [&] { lamp.intensity = 0; }},
        {"no reach", [&] { lamp.range = 0; }},
        {"no cone", [&] { lamp.spotAngle = 0; }},
    };
    for (const auto& c : cases) {
        c.change();
        EXPECT_FALSE(Build().GetView().spot.on) << c.name;
        lampObject.SetActive(true);
        lamp.intensity = 2;
        lamp.range = 40;
        lamp.spotAngle = 60;
    }
    EXPECT_TRUE(Build().GetView().spot.on);
}

TEST_F(RenderQueueTest, TheSpotIsBentWithTheRoad) {
    SceneObject& bendObject = world.CreateObject("bend");
    auto& bend = bendObject.AddComponent<WorldBendController>();
    bend.SetHorizontalBendSize(30);
    SceneObject& lampObject = world.CreateObject("lamp");
    lampObject.GetTransform().SetPosition({0, 1, 60});
    lampObject.AddComponent<SpotLight>();
    const RenderQueue::Spot spot = Build().GetView().spot;
    EXPECT_EQ(spot.position, WorldBend::BendPoint({0, 1, 60}, bend.PivotPosition(), {30, 0}));
    EXPECT_GT(spot.direction.x, 0.0f) << "the road bends right ahead of the lamp";
    EXPECT_NEAR(glm::length(spot.direction), 1.0f, 1e-5f);
}

// A band of rows the interface splits the view into skips the batches whose screen heights miss
// it, so those heights must hold every vertex as the vertex stage draws it (bent), and still
// leave out most of the screen for a car high up or low down.
TEST_F(RenderQueueTest, ABatchsScreenHeightsHoldEveryVertexOfItsInstances) {
    const struct {
        const char* name;
        std::vector<glm::vec3> cars;
        glm::vec2 bend;
        float mostHeight;  // of the screen's 2 units in y that the heights may span
    } cases[] = {
        {"one car above the view's middle", {{0, 6, 20}}, {0, 0}, 0.7f},
        {"one car below it", {{-3, -5, 15}}, {0, 0}, 0.7f},
        {"two cars: the heights span both", {{0, 6, 20}, {0, -6, 20}}, {0, 0}, 1.6f},
        {"a bent road lifts a far car", {{2, -2, 120}}, {-20, 15}, 0.5f},
        {"a car across the camera's plane", {{0, 0, 0.5f}}, {0, 0}, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World scene;
        SceneObject& cam = scene.CreateObject("camera");
        cam.SetTag("MainCamera");
        Camera& looking = cam.AddComponent<Camera>();
        looking.farClipPlane = 500;
        auto& bend = scene.CreateObject("bend").AddComponent<WorldBendController>();
        bend.SetHorizontalBendSize(c.bend.x);
        bend.SetVerticalBendSize(c.bend.y);
        for (const glm::vec3& at : c.cars) {
            SceneObject& car = scene.CreateObject("car");
            car.GetTransform().SetPosition(at);
            car.AddComponent<MeshRenderer>(box, red);
        }
        RenderQueue q;
        q.Build(scene, looking, 16.0f / 9.0f);
        ASSERT_EQ(q.OpaqueBatches().size(), 1u);
        const RenderQueue::Batch& b = q.OpaqueBatches()[0];
        const RenderQueue::View& v = q.GetView();
        EXPECT_LE(b.screenY.y - b.screenY.x, c.mostHeight);
        for (uint32_t i = 0; i < b.instanceCount; ++i)
            for (const glm::vec3& p : box->Vertices()) {
                const glm::vec3 at =
                    glm::vec3(q.InstanceMatrices()[b.firstInstance + i] * glm::vec4(p, 1.0f));
                const glm::vec4 clip =
                    v.viewProjection *
                    glm::vec4(WorldBend::BendPoint(at, v.bendPivot, v.bend), 1.0f);
                if (clip.w <= 0) continue;  // behind the camera: clipped away
                const float y = std::clamp(clip.y / clip.w, -1.0f, 1.0f);
                EXPECT_GE(y, b.screenY.x - 1e-5f);
                EXPECT_LE(y, b.screenY.y + 1e-5f);
            }
    }
}
