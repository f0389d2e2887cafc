#pragma once
// What the run tests of every mode share: the game's scenes in a headless harness, the log and
// the design events recorded, the scene's labels and panels read by name, and the checks of the
// parts the career and endless runs end alike (the menu exits, the offer's countdown, the
// traffic difficulty a run starts with).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "content/Scenes.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Text.h"
#include "game/core/GameConstants.h"
#include "game/core/Pell_Loading.h"
#include "game/core/PrefsManager.h"
#include "game/traffic/Krel_TrafficPooling.h"
#include "tests/game/core/SentDesignEvents.h"

namespace game {

class ModeRun {
  public:
    /// The ad requests made so far: with no ads manager in the game each is one log line.
    int AdRequests(std::string_view kind) const {
        int n = 0;
        for (const std::string& text : log.Texts("ads"))
            if (text.find(kind) != std::string::npos) ++n;
        return n;
    }
    int Interstitials() const { return AdRequests("interstitial"); }
    int RewardedAds() const { return AdRequests("rewarded video"); }
    /// The text of the active label `name`, "<hidden>" when there is none.
    std::string Label(std::string_view name) const {
        const engine::SceneObject* o = h.FindObject(name);
        const engine::Text* t = o ? o->GetComponent<engine::Text>() : nullptr;
        return t ? t->GetText() : "<hidden>";
    }
    bool Shown(std::string_view name) const {
        const engine::SceneObject* o = h.FindObject(name);
        return o && o->ActiveInHierarchy();
    }

    /// With the revive offer just opened and the time scale at 0: the digits count down one
    /// real second apart, and after ten the offer gives way to `resultsPanel`.
    void ExpectOfferCountsDownInRealTime(std::string_view resultsPanel) {
        EXPECT_EQ(Label("timeoutCounterText"), "9") << "the first digit shows at once";
        const struct {
            double after;  // real s since the offer opened
            const char* digits;
        } ticks[] = {{0.5, "9"}, {1.0, "8"}, {5.0, "4"}, {9.0, "0"}};
        double elapsed = 0;
        for (const auto& t : ticks) {
            SCOPED_TRACE(t.after);
            h.StepSeconds(t.after - elapsed);
            elapsed = t.after;
            EXPECT_EQ(Label("timeoutCounterText"), t.digits);
            EXPECT_FALSE(Shown(resultsPanel));
        }
        h.StepSeconds(1.05);
        EXPECT_FALSE(Shown("timeoutCanvas"));
        EXPECT_TRUE(Shown(resultsPanel));
    }

    /// With the results panel up: `button` shows the scene's loading panel on its way to the
    /// menu, which opens on the mode selection when `opensModeSelection`.
    void ExpectLeavesForTheMenu(std::string_view button, bool opensModeSelection) {
        Pell_Loading* loading = h.Find<Pell_Loading>(true);
        ASSERT_NE(loading, nullptr);
        ASSERT_FALSE(loading->GetObject().ActiveSelf());
        ASSERT_TRUE(h.ClickButton(button));
        EXPECT_TRUE(loading->GetObject().ActiveSelf()) << "the scene's loading panel is shown";
        EXPECT_EQ(loading->sceneToBeLoadedIndex, 1);
        EXPECT_EQ(loading->speedFactor, 3.0f);
        EXPECT_EQ(loading->Delaytime, 0.0f);
        EXPECT_EQ(*GameConstants::isOpenModeSelection, opensModeSelection);
    }

    engine::Harness h{{.registerScenes = content::RegisterScenes}};
    engine::LogCapture log;
    SentDesignEvents design;
    std::vector<std::string>& designEvents = design.sent;
};

/// The traffic pool's gap difficulty and spike chance once a run of `mode` has started with
/// `fakeLevel` as the shown career level, from a gap of 0.4 and a spike chance of 0.3.
struct StartDifficulty {
    float gap = 0, spike = 0;

    static StartDifficulty Of(int mode, int fakeLevel) {
        engine::Harness fresh{{.registerScenes = content::RegisterScenes}};
        PrefsManager::currentMode(mode);
        PrefsManager::currentFakeCareerLevel(fakeLevel);
        EXPECT_TRUE(fresh.LoadScene(2));
        auto* pool = fresh.Find<Krel_TrafficPooling>();
        if (!pool) {
            ADD_FAILURE() << "the gameplay scene has no traffic pool";
            return {};
        }
        pool->trafficGapDifficulty = 0.4f;
        pool->spikeChanceAtMax = 0.3f;
        fresh.StepFrames(2);
        return {pool->trafficGapDifficulty, pool->spikeChanceAtMax};
    }
};

}  // namespace game
