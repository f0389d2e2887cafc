// A steady frame of the render queue allocates nothing: every list keeps its capacity from the
// frame before. The process-wide allocation counter tells; a sanitizer build has none and skips.
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GlowLight.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/WorldBendController.h"

#include <gtest/gtest.h>

#include "bench/support/HeapCounter.h"

TEST(RenderQueueAllocation, SteadyFramesAllocateNothing) {
    using namespace engine;
    if (!bench::HeapCounter::Counting()) GTEST_SKIP() << "no allocation counter in this build";
    World world;
    world.CreateObject("camera").AddComponent<Camera>();
    world.CreateObject("bend").AddComponent<WorldBendController>().SetHorizontalBendSize(20);
    auto box = MeshBuilder::Box({2, 1.5f, 4});
    auto paint = std::make_shared<Material>("paint");
    auto lens = std::make_shared<Material>("lens");
    lens->SetGlow(true);
    for (int i = 0; i < 60; ++i) {
        SceneObject& car = world.CreateObject("car");
        car.GetTransform().SetPosition({float(i % 4) * 3.5f - 5, 0, 10.0f + 4.0f * i});
        car.AddComponent<MeshRenderer>(box, i % 5 ? paint : lens);
        world.CreateObject("lamp", &car).AddComponent<GlowLight>();
    }
    const Camera& camera = *Camera::MainOf(world);
    RenderQueue queue;
    queue.Build(world, camera, 16.0f / 9.0f);  // the first frame sizes the lists

    const uint64_t before = bench::HeapCounter::Allocations();
    for (int frame = 0; frame < 10; ++frame) queue.Build(world, camera, 16.0f / 9.0f);
    EXPECT_EQ(bench::HeapCounter::Allocations() - before, 0u);
    EXPECT_GT(queue.Stats().visible, 0u);
    EXPECT_FALSE(queue.GlowBatches().empty());
    EXPECT_FALSE(queue.Glows().empty());
}
