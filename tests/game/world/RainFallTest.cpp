// Rain around the camera: the drops fall and drift with the wind, stay in their box as the
// camera rides on (so a ride streams them past rather than carrying them along), slant their
// streaks with the ride, and a steady frame of rain allocates nothing.

#include <gtest/gtest.h>

#include <memory>

#include "bench/support/HeapCounter.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/Harness.h"
#include "game/world/RainFall.h"

namespace game {
namespace {

class RainFallTest : public ::testing::Test {
  protected:
    RainFallTest() {
        engine::World& world = h.GetWorld();
        camera = &world.CreateObject("Camera");
        camera->GetTransform().SetPosition({1.75f, 2.3f, -5.6f});
        engine::SceneObject& o = world.CreateObject("Rain");
        o.SetActive(false);
        o.AddComponent<engine::MeshRenderer>(nullptr, std::make_shared<engine::Material>("rain"));
        rain = &o.AddComponent<RainFall>();
        rain->follow = engine::Ref<engine::SceneObject>(camera);
        o.SetActive(true);
        mesh = o.GetComponent<engine::MeshRenderer>()->GetMesh().get();
    }
    /// Steps `frames` frames with the camera riding forward at `speed` m/s.
    void Ride(int frames, float speed) {
        for (int i = 0; i < frames; ++i) {
            camera->GetTransform().Translate({0, 0, speed / 60.0f});
            h.StepFrames(1);
        }
    }
    bool InBox(const glm::vec3& p) const {
        const glm::vec3 d = glm::abs(p - rain->BoxCenter());
        return glm::all(glm::lessThanEqual(d, 0.5f * rain->extent + 1e-3f));
    }

    engine::Harness h;
    engine::SceneObject* camera = nullptr;
    RainFall* rain = nullptr;
    const engine::Mesh* mesh = nullptr;
};

TEST_F(RainFallTest, DropsFallAndDriftUntilTheyWrapToTheTop) {
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(rain->Drops().size(), size_t(rain->dropCount));
    ASSERT_EQ(mesh->VertexCount(), rain->Drops().size() * 4);
    const std::vector<glm::vec3> before = rain->Drops();
    Ride(6, 0);  // 0.1 s, the camera still
    const glm::vec3 step = glm::vec3(rain->wind, -rain->fallSpeed, 0) * 0.1f;
    int fell = 0, wrapped = 0;
    for (size_t d = 0; d < before.size(); ++d) {
        const glm::vec3 now = rain->Drops()[d];
        EXPECT_TRUE(InBox(now)) << d;
        // off its straight fall only by whole box sizes: out of one side, back in at the other
        const glm::vec3 boxes = (now - (before[d] + step)) / rain->extent;
        EXPECT_LT(glm::length(boxes - glm::round(boxes)), 1e-4f) << d;
        if (glm::round(boxes) == glm::vec3(0))
            ++fell;
        else
            ++wrapped;
    }
    EXPECT_GT(fell, rain->dropCount * 3 / 4);
    EXPECT_GT(wrapped, 0) << "some fell out of the bottom and came back in above";
}

TEST_F(RainFallTest, ARideStreamsTheRainPastAndSlantsItsStreaks) {
    Ride(2, 30);
    const std::vector<glm::vec3> streaks = mesh->Vertices();
    const float cameraZ = camera->GetTransform().Position().z;
    std::vector<float> ahead;
    for (const glm::vec3& p : rain->Drops()) ahead.push_back(p.z - cameraZ);
    Ride(75, 30);  // 1.25 s at 108 km/h
    EXPECT_NE(mesh->Vertices(), streaks) << "the rain is no picture fixed to the camera";
    const float movedZ = camera->GetTransform().Position().z - cameraZ;
    int passed = 0;
    for (size_t d = 0; d < ahead.size(); ++d) {
        const glm::vec3 p = rain->Drops()[d];
        EXPECT_TRUE(InBox(p)) << "drop " << d << " rode along out of its box";
        const float nowAhead = p.z - camera->GetTransform().Position().z;
        if (std::abs(nowAhead - (ahead[d] - movedZ)) < 1e-3f) ++passed;
    }
    EXPECT_GT(passed, 0) << "drops hold their place in the world and the camera passes them";
    EXPECT_LT(passed, rain->dropCount) << "drops passed by come back in ahead";
    // A drop rushing at the rider leaves its streak ahead of it and above it.
    const auto& v = mesh->Vertices();
    for (size_t d = 0; d < rain->Drops().size(); ++d) {
        const glm::vec3 head = 0.5f * (v[d * 4] + v[d * 4 + 1]);
        const glm::vec3 tail = 0.5f * (v[d * 4 + 2] + v[d * 4 + 3]);
        ASSERT_GT(tail.z - head.z, 1.0f) << d;
        ASSERT_GT(tail.y, head.y) << d;
    }
}

TEST_F(RainFallTest, ASteadyFrameOfRainAllocatesNothing) {
    if (!bench::HeapCounter::Counting()) GTEST_SKIP() << "no allocation counter in this build";
    Ride(3, 30);
    const uint64_t before = bench::HeapCounter::Allocations();
    Ride(20, 30);
    EXPECT_EQ(bench::HeapCounter::Allocations() - before, 0u);
}

}  // namespace
}  // namespace game
