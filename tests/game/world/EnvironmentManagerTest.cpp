// The streamed road: patches laid end to end, recycled one per frame behind the rider, cycles of
// one kind with a tunnel or bridge between them, pools found by name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "game/world/EnvironmentManager.h"
#include "game/world/EnvironmentPatch.h"
#include "game/world/MeshSubdivider.h"

namespace game {
namespace {

using Type = EnvironmentPatchType;

// Builds a minimal patch: one root with its type and one road child. The strip has a single
// segment each way, two triangles, so any refinement shows in the triangle count. The subdividers
// are gathered last, once the child that carries one exists.
engine::Template PatchTemplate(std::string name, Type type) {
    return {std::move(name), [type](engine::SceneObject& root) {
                auto& patch = root.AddComponent<EnvironmentPatch>();
                patch.type = type;
                engine::SceneObject& road = root.GetWorld().CreateObject("Road", &root);
                road.AddComponent<engine::MeshRenderer>(
                    engine::MeshBuilder::RoadStrip(14, 100, 1, 1), nullptr);
                road.AddComponent<MeshSubdivider>();
                patch.PopulateMeshSubdividers();
            }};
}

// The manager is created switched off and given its templates and rider first, because its pools
// and opening road are made on start. A test that needs other templates or kinds changes them
// before calling Start().
class EnvironmentManagerTest : public ::testing::Test {
  protected:
    EnvironmentManagerTest() {
        player = &h.GetWorld().CreateObject("Rider");
        engine::SceneObject& o = h.GetWorld().CreateObject("EnvironmentManager");
        o.SetActive(false);
        env = &o.AddComponent<EnvironmentManager>();
        env->greenPrefab = PatchTemplate("Green", Type::green);
        env->desertPrefab = PatchTemplate("Desert", Type::desert);
        env->cityDowntownPrefab = PatchTemplate("Downtown", Type::cityDowntown);
        env->cityResidentialPrefab = PatchTemplate("Residential", Type::cityResidential);
        env->villagePrefab = PatchTemplate("Village", Type::village);
        env->tunnelPrefab = PatchTemplate("Tunnel", Type::tunnel);
        env->bridgePrefab = PatchTemplate("Bridge", Type::bridge);
        env->player = engine::Ref<engine::SceneObject>(player);
    }

    void Start() {
        env->GetObject().SetActive(true);
        h.StepFrames(1);
    }
    void RiderAt(float z) { player->GetTransform().SetPosition({0, 0, z}); }
    // Active patches are kept in road order, oldest at the front and newest at the back. These
    // readers need at least one patch, so they are used only after Start().
    float OldestZ() const { return env->activePatches.front().go->GetTransform().Position().z; }
    float NewestZ() const { return env->activePatches.back().go->GetTransform().Position().z; }
    std::string NewestName() const { return env->activePatches.back().go->Name(); }
    /// Moves the rider just past the oldest patch and steps one frame.
    void RecycleOnce() {
        // For the first patch this gives 0 + 100 + 20 + 0.5 = 120.5: half a metre beyond the
        // limit, enough for one recycle and not for a second.
        RiderAt(OldestZ() + env->activePatches.front().length +
                EnvironmentManager::recycleDistance + 0.5f);
        h.StepFrames(1);
    }

    engine::Harness h;
    engine::SceneObject* player = nullptr;
    EnvironmentManager* env = nullptr;
};

TEST_F(EnvironmentManagerTest, RoadAtStartCoversTwelveHundredMetresAndRecyclesPastOneTwenty) {
    Start();
    // Twelve patches of 100 m cover 0 to 1200, so the newest begins at 1100 and the next goes to
    // spawnZ, 1200.
    ASSERT_EQ(env->activePatches.size(), 12u);
    EXPECT_FLOAT_EQ(OldestZ(), 0);
    EXPECT_FLOAT_EQ(NewestZ(), 1100);
    EXPECT_FLOAT_EQ(env->spawnZ, 1200);
    // Five kinds with twelve instances each make 60, of which 12 lie on the road. Summing all
    // pools keeps the check independent of the kind drawn.
    EXPECT_EQ(env->greenPool.size() + env->desertPool.size() + env->cityDowntownPool.size() +
                  env->cityResidentialPool.size() + env->villagePool.size(),
              4u * 12u)
        << "one pool of twelve handed out its patches";
    EXPECT_EQ(env->tunnelPool.size(), 2u);
    EXPECT_EQ(env->bridgePool.size(), 2u);

    RiderAt(119.9f);
    // Several frames pass without a recycle, which shows that distance triggers it and not time.
    h.StepFrames(3);
    EXPECT_FLOAT_EQ(OldestZ(), 0) << "not yet 20 m past the first patch's end";
    RiderAt(120.1f);
    h.StepFrames(1);
    EXPECT_FLOAT_EQ(OldestZ(), 100);
    EXPECT_EQ(env->activePatches.size(), 12u);
    // The new patch begins where the road ended, whether it is a normal or a special one.
    EXPECT_GE(NewestZ(), 1200 - 0.01f);
    EXPECT_LE(NewestZ(), 1200 + 0.01f);
}

// A count of 0 means that the twelve opening patches already fill the cycle, so the first recycle
// lays the special patch. Downtown needs two more, fourteen in all.
struct StartCycleCase {
    const char* name;
    Type kind;
    const char* prefix;
    int normalsBeforeSpecial;  // recycles that still lay the start kind
};

class StartCycle : public EnvironmentManagerTest,
                   public ::testing::WithParamInterface<StartCycleCase> {};

TEST_P(StartCycle, HoldsAtLeastTheInitialPatchesThenOneSpecialThenAnotherKind) {
    const StartCycleCase& c = GetParam();
    const std::vector<Type> all = env->normalTypes;
    // A list of one forces the opening kind without depending on the random draw. The full list is
    // put back after the start, so that the next cycle has other kinds to choose from.
    env->normalTypes = {c.kind};
    Start();
    env->normalTypes = all;
    for (int i = 0; i < c.normalsBeforeSpecial; ++i) {
        RecycleOnce();
        EXPECT_TRUE(NewestName().starts_with(c.prefix)) << NewestName();
    }
    RecycleOnce();
    const std::string special = NewestName();
    EXPECT_TRUE(special.starts_with("Tunnel") || special.starts_with("Bridge")) << special;
    EXPECT_FLOAT_EQ(env->activePatches.back().length, 300);
    EXPECT_TRUE(env->justSpawnedSpecial);
    // The special patch is 300 m long, so this is 300 m beyond its start; the next patch must
    // begin exactly here, with neither gap nor overlap.
    const float afterSpecial = env->spawnZ;

    RecycleOnce();
    EXPECT_FALSE(env->justSpawnedSpecial);
    EXPECT_NE(env->currentCycleType, c.kind);
    EXPECT_FALSE(NewestName().starts_with(c.prefix)) << NewestName();
    EXPECT_FLOAT_EQ(NewestZ(), afterSpecial);
    // The counter begins again with the new cycle, whose first patch has just been laid.
    EXPECT_EQ(env->normalPatchCounter, 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, StartCycle,
                         ::testing::Values(StartCycleCase{"Green", Type::green, "Green", 0},
                                           StartCycleCase{"Desert", Type::desert, "Desert", 0},
                                           StartCycleCase{"Downtown", Type::cityDowntown,
                                                          "Downtown", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnvironmentManagerTest, AJumpAheadRecyclesOnePatchPerFrame) {
    Start();
    // At 1000 m the patches at 0 to 800 all qualify at once, as the one at 800 ends at 900 and its
    // limit is 920. Still, only one may go per frame.
    RiderAt(1000);
    for (int frame = 1; frame <= 4; ++frame) {
        h.StepFrames(1);
        EXPECT_FLOAT_EQ(OldestZ(), 100.0f * frame) << "frame " << frame;
        EXPECT_EQ(env->activePatches.size(), 12u);
    }
}

TEST_F(EnvironmentManagerTest, ASingleKindListKeepsItsKindAfterASpecialPatch) {
    // With nothing else to draw, the next cycle has to fall back on the same kind and still lay a
    // patch.
    env->normalTypes = {Type::village};
    Start();
    RecycleOnce();  // the special patch
    RecycleOnce();  // the next cycle: no other kind to draw
    EXPECT_EQ(env->currentCycleType, Type::village);
    EXPECT_TRUE(NewestName().starts_with("Village")) << NewestName();
}

TEST_F(EnvironmentManagerTest, AHalfDrawLaysABridge) {
    // The comparison is strict: a draw of exactly 0.5 falls to the bridge, and anything above it
    // to the tunnel.
    EXPECT_FALSE(EnvironmentManager::LaysTunnel(0.5f));
    EXPECT_FALSE(EnvironmentManager::LaysTunnel(0.0f));
    EXPECT_TRUE(EnvironmentManager::LaysTunnel(0.5001f));
    EXPECT_TRUE(EnvironmentManager::LaysTunnel(1.0f));
}

TEST_F(EnvironmentManagerTest, PoolsAreFoundByNamePrefixInKindOrder) {
    // "GreenDesert" starts with "Green", and green is tried before desert, so a returned desert
    // patch lands in the green pool. Template names that begin with another's name are therefore
    // sorted by kind order and not by their type.
    env->desertPrefab = PatchTemplate("GreenDesert", Type::desert);
    Start();
    engine::SceneObject* desert = env->GetFromPool(env->desertPrefab, env->desertPool);
    ASSERT_NE(desert, nullptr);
    // Both sizes are read after the patch was taken, so the differences hold whichever kind the
    // opening road used up.
    const size_t green = env->greenPool.size();
    const size_t deserts = env->desertPool.size();
    env->ReturnToPool(*desert);
    EXPECT_EQ(env->greenPool.size(), green + 1) << "the green template's name begins the desert's";
    EXPECT_EQ(env->desertPool.size(), deserts);

    engine::SceneObject& stranger = h.GetWorld().CreateObject("Lamp post", &env->GetObject());
    env->ReturnToPool(stranger);
    // The stranger is looked up only after a frame has passed, which gives its destruction time to
    // take effect.
    h.StepFrames(1);
    EXPECT_EQ(h.FindObject("Lamp post"), nullptr) << "an instance of no template is destroyed";
}

TEST_F(EnvironmentManagerTest, AnEmptyPoolMakesAnUnrefinedPatchAndSaysSo) {
    Start();
    // Capturing begins after the start, so only messages from the request below are compared.
    engine::LogCapture log;
    EnvironmentManager::Pool empty;
    engine::SceneObject* made = env->GetFromPool(env->tunnelPrefab, empty);
    const std::vector<std::string> errors = log.Texts({}, engine::LogLevel::Error);
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->ActiveSelf());
    EXPECT_EQ(errors, std::vector<std::string>{"Pool Empty"});
    auto* road = made->FindChild("Road")->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(road->GetMesh()->TriangleCount(), 2u) << "not refined";
    auto* pooled = env->tunnelPool.front()->FindChild("Road")->GetComponent<engine::MeshRenderer>();
    // Refinement splits each triangle into four, 2 x 4 = 8. A second pass over a pooled instance
    // would give 32.
    EXPECT_EQ(pooled->GetMesh()->TriangleCount(), 8u) << "pooled instances are refined once";
}

}  // namespace
}  // namespace game
