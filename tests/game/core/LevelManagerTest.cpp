// The opening patches of a police pursuit run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/Harness.h"
#include "game/core/LevelManager.h"
#include "game/core/PrefsManager.h"

namespace game {
namespace {

// One run to open: the mode to store, the type of the first patch, and what should be lying on the
// road afterwards.
struct OpeningCase {
    const char* name;
    int mode;
    EnvironmentPatchType first;
    const char* laid;  // template whose instances are active, or "" for none
};

class LevelOpening : public ::testing::TestWithParam<OpeningCase> {};

// Both conditions are tried apart: Career has a green patch but the wrong mode, and PoliceTunnel
// has mode 0 but the wrong patch type. Neither may lay anything.
TEST_P(LevelOpening, LaysThreePatchesOnlyForAPoliceRunOfGreenOrDesert) {
    const OpeningCase& c = GetParam();
    engine::Harness h;
    PrefsManager::currentMode(c.mode);
    engine::SceneObject& o = h.GetWorld().CreateObject("LevelManager");
    // The object stays inactive while the prefabs and levels are filled in, so activation finds
    // them set.
    o.SetActive(false);
    auto& m = o.AddComponent<LevelManager>();
    auto patch = [](const char* name) {
        return engine::Template{name, [](engine::SceneObject&) {}};
    };
    m.greenEnvPatchPrefab = patch("Green");
    m.desertEnvPatchPrefab = patch("Desert");
    m.bridgePatchPrefab = patch("Bridge");
    m.tunnelPatchPrefab = patch("Tunnel");
    m.infiniteLevels = {InfiniteLevel{c.first}};
    o.SetActive(true);
    h.StepFrames(1);

    engine::SceneObject* pool = h.FindObject("EnvPatchesPool");
    ASSERT_NE(pool, nullptr);
    // Eight pooled patches are expected in every case, so a run that lays nothing still builds the
    // pool and differs only in which patches are active.
    ASSERT_EQ(pool->ChildCount(), 8u);
    std::vector<float> activeZ;
    for (size_t i = 0; i < pool->ChildCount(); ++i) {
        engine::SceneObject* p = pool->Child(i);
        if (!p->ActiveSelf()) continue;
        EXPECT_EQ(p->Name(), c.laid);
        activeZ.push_back(p->GetTransform().Position().z);
    }
    if (std::string(c.laid).empty()) {
        EXPECT_TRUE(activeZ.empty());
    } else {
        // Vector equality is exact and ordered: the active patches must sit at 0, 61.85996 and
        // 123.71992 in child order, with no tolerance.
        EXPECT_EQ(activeZ, (std::vector<float>{0, 61.85996f, 2 * 61.85996f}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, LevelOpening,
    ::testing::Values(OpeningCase{"Career", 1, EnvironmentPatchType::green, ""},
                      OpeningCase{"Endless", 2, EnvironmentPatchType::desert, ""},
                      OpeningCase{"PoliceTunnel", 0, EnvironmentPatchType::tunnel, ""},
                      OpeningCase{"PoliceGreen", 0, EnvironmentPatchType::green, "Green"},
                      OpeningCase{"PoliceDesert", 0, EnvironmentPatchType::desert, "Desert"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
