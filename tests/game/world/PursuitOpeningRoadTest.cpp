// A police run's road: the level manager's opening patches and the streamed road lie end to end,
// never over each other, for every infinite level the gameplay scene lists.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "content/scenes/SceneOptions.h"
#include "content/world/PatchTemplates.h"
#include "content/world/WorldScene.h"
#include "engine/testing/Harness.h"
#include "game/core/LevelManager.h"
#include "game/core/PrefsManager.h"
#include "game/rider/BikeController.h"
#include "game/world/EnvironmentManager.h"

namespace game {
namespace {

// One patch as an interval on the road, so that patches from two different owners can be sorted
// and compared together.
struct Stretch {
    float from, to;  // m along z
    std::string patch;
};

// Reads the opening back from the scene: the active children of the manager's pool, in child
// order. A patch's position is its near end, and its far end comes from the length the manager
// holds for its kind, told by the "Desert" prefix of the name.
std::vector<Stretch> Opening(const LevelManager& levels) {
    std::vector<Stretch> laid;
    const engine::SceneObject* pool = levels.envPatchesPoolParent.Get();
    // With no pool set the loop doesn't run and the opening is empty, the same result as for a
    // level that lays none.
    for (size_t i = 0; pool && i < pool->ChildCount(); ++i) {
        const engine::SceneObject* p = pool->Child(i);
        // The inactive children are spare patches waiting in the pool and cover no road.
        if (!p->ActiveSelf()) continue;
        const float z = p->GetTransform().Position().z;
        const bool desert = p->Name().rfind("Desert", 0) == 0;
        const float length = desert ? levels.desertPatchLength : levels.greenPatchLength;
        laid.push_back({z, z + length, p->Name()});
    }
    return laid;
}

// Keeps the order of the streamer's own list, whose first entry is what the tests look at for the
// start of the road. Callers that need the order along z sort the result.
std::vector<Stretch> Streamed(const EnvironmentManager& road) {
    std::vector<Stretch> laid;
    for (const auto& patch : road.activePatches) {
        const float z = patch.go->GetTransform().Position().z;
        laid.push_back({z, z + patch.length, patch.go->Name()});
    }
    return laid;
}

// Takes a copy because it sorts. Comparing each start with the previous end catches both faults at
// once: an overlap makes the difference negative, a gap makes it positive, and either fails beyond
// 1 cm.
void ExpectNoOverlap(std::vector<Stretch> all) {
    std::sort(all.begin(), all.end(),
              [](const Stretch& a, const Stretch& b) { return a.from < b.from; });
    ASSERT_FALSE(all.empty());
    EXPECT_NEAR(all.front().from, 0.0f, 1e-3f) << "the road starts under the rider";
    for (size_t i = 1; i < all.size(); ++i)
        EXPECT_NEAR(all[i].from, all[i - 1].to, 1e-2f)
            << all[i - 1].patch << " ends at " << all[i - 1].to << ", " << all[i].patch
            << " starts at " << all[i].from;
}

class PursuitOpeningRoad : public ::testing::TestWithParam<InfiniteLevel> {};

TEST_P(PursuitOpeningRoad, TheOpeningAndTheStreamedRoadLieEndToEndNeverOverEachOther) {
    engine::Harness h({.seed = 5, .registerScenes = content::RegisterScenes});
    PrefsManager::currentMode(0);
    *content::SceneOptions::traffic = false;
    ASSERT_TRUE(h.LoadScene(2));
    auto* levels = h.Find<LevelManager>();
    auto* road = h.Find<EnvironmentManager>();
    ASSERT_TRUE(levels && road);
    // Set after the scene has loaded but before its first frame. With one entry in the list the
    // random draw has a single outcome, whatever the seed.
    levels->infiniteLevels = {GetParam()};  // this level is the one drawn
    h.StepFrames(2);

    const std::vector<Stretch> opening = Opening(*levels);
    // Only green and desert levels lay an opening, of three patches. For the other kinds the
    // streamed road has to start at zero by itself, which the check of the first stretch below
    // covers.
    const bool lays = GetParam().firstEnvPatch == EnvironmentPatchType::green ||
                      GetParam().firstEnvPatch == EnvironmentPatchType::desert;
    ASSERT_EQ(opening.size(), lays ? 3u : 0u);
    std::vector<Stretch> all = opening;
    const std::vector<Stretch> streamed = Streamed(*road);
    all.insert(all.end(), streamed.begin(), streamed.end());
    ExpectNoOverlap(all);
    if (lays) {
        // The opening patch's whole name must be a prefix of the streamed one, so a streamed name
        // may carry a suffix but not another kind.
        const std::string kind = opening.front().patch;
        EXPECT_EQ(streamed.front().patch.rfind(kind, 0), 0u)
            << "the first cycle goes on with the opening's scenery: " << streamed.front().patch;
    }

    // riding on: patches recycled ahead never come back over the opening either
    auto* bike = h.Find<BikeController>();
    h.PressKey(engine::Key::Up);
    h.StepSeconds(40);
    // Makes sure the ride went far enough for patches to have been moved ahead. Without it a bike
    // that never set off would pass the checks below.
    ASSERT_GT(bike->GetPosZ(), 1000.0f);
    // The last opening patch in pool order is taken as the farthest one, and its end is the limit
    // for the streamed road. The slack is the same 1 cm as between patches.
    for (const Stretch& s : Streamed(*road))
        EXPECT_GE(s.from, opening.empty() ? 0.0f : opening.back().to - 1e-2f) << s.patch;
    // Recycling moves patches, so the list's order is not relied on once the ride is under way.
    std::vector<Stretch> now = Streamed(*road);
    std::sort(now.begin(), now.end(),
              [](const Stretch& a, const Stretch& b) { return a.from < b.from; });
    for (size_t i = 1; i < now.size(); ++i) EXPECT_NEAR(now[i].from, now[i - 1].to, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(EveryInfiniteLevel, PursuitOpeningRoad,
                         ::testing::ValuesIn(content::WorldScene::InfiniteLevels()),
                         [](const testing::TestParamInfo<InfiniteLevel>& info) {
                             // The index keeps the test names unique where several levels begin
                             // with the same kind of patch.
                             return std::to_string(info.index) + "_" +
                                    std::to_string(static_cast<int>(info.param.firstEnvPatch));
                         });

TEST(PursuitOpeningRoadOutsidePolice, CareerAndEndlessRoadsStartAtZeroAndDrawTheirKind) {
    // Modes 1 and 2 each get a fresh harness, with the mode set before the scene loads.
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        engine::Harness h({.registerScenes = content::RegisterScenes});
        PrefsManager::currentMode(mode);
        *content::SceneOptions::traffic = false;
        ASSERT_TRUE(h.LoadScene(2));
        h.StepFrames(2);
        auto* road = h.Find<EnvironmentManager>();
        ASSERT_NE(road, nullptr);
        EXPECT_TRUE(Opening(*h.Find<LevelManager>()).empty());
        // With no opening in front of it, the first streamed patch must sit at exactly zero.
        EXPECT_EQ(road->activePatches.front().go->GetTransform().Position().z, 0.0f);
    }
}

}  // namespace
}  // namespace game
