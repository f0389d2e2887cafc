/*
 * Plays short headless runs and checks the events that reach the trace. A fixture loads the scene
 * with an observer writing to a string stream; a test then presses keys, steps frames and parses
 * the stream's lines back as JSON. The edge tests match the trace frame by frame against what the
 * bike itself reported while it was stepped, and the engine test looks only at the order of the
 * sound cues.
 */
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/RunObserver.h"
#include "app/TraceWriter.h"
#include "content/Scenes.h"
#include "content/scenes/SceneOptions.h"
#include "engine/input/InputCodes.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "game/core/PrefsManager.h"
#include "game/rider/BikeController.h"

namespace app {
namespace {

/// The gameplay scene of an endless run on an empty road, headless, its trace written by the
/// same observer as `lanesplit sim --trace`.
class RunTrace : public testing::Test {
  protected:
    // The members are built before this body runs, so the observer is already in place when the
    // scene loads. The mode and the traffic switch are set ahead of LoadScene so that the scene
    // starts with them.
    RunTrace() {
        game::PrefsManager::MakePrefs();
        engine::Prefs::SetInt("currentMode", 2);
        content::SceneOptions::traffic = false;
        harness.LoadScene(2);
        harness.StepFrames(1);  // the flow controller spawns the bike before its first frame
    }
    /// The trace's events so far, in order.
    std::vector<nlohmann::json> Events() const {
        std::vector<nlohmann::json> events;
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) {
            // Each line of the trace is a JSON object of its own; those of another kind than
            // "event" are passed over.
            nlohmann::json j = nlohmann::json::parse(line);
            if (j["kind"] == "event") events.push_back(std::move(j));
        }
        return events;
    }
    int Frame() { return static_cast<int>(harness.GetWorld().GetTime().frameCount); }

    // The order of these members matters: the writer points at the stream and the observer is
    // built from the harness's world and the writer, so each must come after what it uses and is
    // destroyed before it.
    engine::Harness harness{{.registerScenes = content::RegisterScenes}};
    std::ostringstream out;
    TraceWriter writer{&out};
    RunObserver observer{harness.GetWorld(), writer};
};

struct EdgeCase {
    const char* name;
    engine::Key steer;  ///< held into the edge
    const char* side;   ///< what edge_hit reports
};

// GoogleTest finds this by its name and uses it to show the parameter as a word.
void PrintTo(const EdgeCase& c, std::ostream* os) {
    *os << c.name;
}

class EdgeScrapeTrace : public RunTrace, public testing::WithParamInterface<EdgeCase> {};

TEST_P(EdgeScrapeTrace, OneEdgeHitThenOneScrapeSoundPerScrapedFrame) {
    // at base speed, steering held into the edge for 3 s, then let go: the bike stays pinned
    const EdgeCase& c = GetParam();
    const auto* bike = harness.Find<game::BikeController>();
    ASSERT_TRUE(bike);
    harness.PressKey(c.steer);
    std::set<int> scrapedFrames;
    // 270 frames: 180 with the key held, then 90 with it released.
    for (int i = 0; i < 270; ++i) {
        if (i == 180) harness.ReleaseKey(c.steer);
        harness.StepFrames(1);
        if (bike->IsScrapingLeft() || bike->IsScrapingRight()) scrapedFrames.insert(Frame());
    }
    ASSERT_FALSE(scrapedFrames.empty());
    // The set is ordered, so rbegin is the last scraped frame. It must lie before the current one,
    // or the loop below would have no silent frame to check.
    ASSERT_LT(*scrapedFrames.rbegin(), Frame()) << "the last frames are pinned without scraping";

    std::vector<nlohmann::json> hits;
    std::map<int, std::vector<std::string>> soundsByFrame;
    for (const auto& e : Events()) {
        if (e["name"] == "edge_hit") hits.push_back(e);
        if (e["name"] == "sound") soundsByFrame[e["frame"].get<int>()].push_back(e["cue"]);
    }
    ASSERT_EQ(hits.size(), 1u) << "one impact: the bike never leaves the edge zone";
    EXPECT_EQ(hits[0]["side"], c.side);
    EXPECT_NEAR(hits[0]["speed"].get<double>(), bike->GetBaseSpeed(), 1e-4);
    const int impact = hits[0]["frame"].get<int>();
    EXPECT_EQ(impact, *scrapedFrames.begin()) << "steered into the edge from the first touch";
    // The order counts: the hit sounds first, then the scrape that starts in the same frame.
    EXPECT_EQ(soundsByFrame[impact], (std::vector<std::string>{"PlaySlowHit", "PlayScrape"}));
    for (int frame = impact + 1; frame <= Frame(); ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const std::vector<std::string> want = scrapedFrames.count(frame)
                                                  ? std::vector<std::string>{"PlayScrape"}
                                                  : std::vector<std::string>{};
        // A frame without sounds has no entry in the map; operator[] then gives an empty list,
        // which equals the empty want.
        EXPECT_EQ(soundsByFrame[frame], want);
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, EdgeScrapeTrace,
                         testing::Values(EdgeCase{"Right", engine::Key::Right, "Right"},
                                         EdgeCase{"Left", engine::Key::Left, "Left"}),
                         [](const testing::TestParamInfo<EdgeCase>& info) {
                             // The result becomes part of the test's name, so it may hold only
                             // letters, digits and underscores.
                             return info.param.name;
                         });

TEST_F(RunTrace, TheRidersEngineCuesFollowThePedals) {
    // the engine's state changes come through the run's call tables and reach the trace
    harness.StepFrames(60);
    harness.PressKey(engine::Key::Up);
    harness.StepFrames(60);
    harness.ReleaseKey(engine::Key::Up);
    harness.StepFrames(60);
    std::vector<std::string> engine;
    for (const auto& e : Events()) {
        if (e["name"] != "sound") continue;
        const std::string cue = e["cue"];
        // rfind from position 0 matches only at the start, so this keeps the cues that begin with
        // PlayBike and drops other sounds.
        if (cue.rfind("PlayBike", 0) == 0) engine.push_back(cue);
    }
    EXPECT_EQ(engine,
              (std::vector<std::string>{"PlayBikeIdle", "PlayBikeUpShifting", "PlayBikeIdle"}));
}

}  // namespace
}  // namespace app
