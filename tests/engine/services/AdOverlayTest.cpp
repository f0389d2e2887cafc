/*
 * Plays full-screen ads in a harness world and checks when they may be closed, when they pay the
 * reward and who holds the application focus. Show() starts an ad whose callbacks write into
 * `seen`, while the fixture's focus handler writes there too. Each test then steps time, clicks a
 * button, taps Escape or closes the ad directly, and reads that record. The looping tests empty
 * `seen` before every ad, because one fixture serves all their cases.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/ApplicationFocus.h"
#include "engine/services/AdOverlay.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

// What an overlay told, and the focus changes while it showed.
struct Seen {
    int earned = 0;
    std::vector<bool> closed;  // whether the reward had been earned at each close
    std::vector<bool> focus;
};

class AdOverlayTest : public ::testing::Test {
  protected:
    AdOverlayTest() {
        // The focus event is static and outlives the fixture, and the handler holds `this`. The
        // destructor must therefore remove it, which happens before `h` and `seen` are destroyed.
        ApplicationFocus::Changed().Add(this, [this](bool f) { seen.focus.push_back(f); });
    }
    ~AdOverlayTest() override { ApplicationFocus::Changed().Remove(this); }

    AdOverlay& Show(AdOverlayKind kind) {
        AdOverlay::Callbacks callbacks;
        callbacks.earned = [this] { ++seen.earned; };
        callbacks.closed = [this](bool earned) { seen.closed.push_back(earned); };
        // The tests' step times are chosen around these 5 and 15 seconds, so changing either means
        // changing the steps too.
        return AdOverlay::Show(h.GetWorld(),
                               {.kind = kind,
                                .servedBy = "Test Network",
                                .closeAfterSeconds = 5.0f,
                                .rewardedSeconds = 15.0f},
                               std::move(callbacks));
    }
    bool Active(const char* name) const { return h.FindObject(name) != nullptr; }

    Harness h;
    Seen seen;
};

TEST_F(AdOverlayTest, AnInterstitialOffersItsCloseButtonOnlyAfterItsSeconds) {
    Show(AdOverlayKind::Interstitial);
    EXPECT_FALSE(ApplicationFocus::HasFocus());
    h.StepSeconds(4.9);
    EXPECT_FALSE(Active("AdCloseButton"));
    // 4.9 + 0.2 = 5.1 s, just past the 5 s at which the button appears.
    h.StepSeconds(0.2);
    ASSERT_TRUE(h.ClickButton("AdCloseButton"));
    h.StepFrames(1);
    EXPECT_EQ(seen.closed, std::vector<bool>{false});
    EXPECT_EQ(seen.earned, 0);
    EXPECT_EQ(seen.focus, (std::vector<bool>{false, true}));
    EXPECT_EQ(h.Find<AdOverlay>(), nullptr);
}

TEST_F(AdOverlayTest, ARewardedAdEarnsOnlyWhenWatchedToTheEnd) {
    const struct {
        const char* name;
        double watch;  // s before the button
        const char* button;
        bool earned;
    } cases[] = {
        {"skipped early", 6.0, "AdSkipButton", false},
        {"watched, then closed", 15.1, "AdCloseButton", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seen = {};
        Show(AdOverlayKind::Rewarded);
        h.StepSeconds(c.watch);
        // Read before the click: the reward comes from reaching the end, not from closing. At 6.0
        // s the 5 s close time has passed, yet the ad is short of 15 s and has earned nothing.
        EXPECT_EQ(seen.earned, c.earned ? 1 : 0);
        ASSERT_TRUE(h.ClickButton(c.button));
        h.StepFrames(1);
        EXPECT_EQ(seen.closed, std::vector<bool>{c.earned});
        EXPECT_TRUE(ApplicationFocus::HasFocus());
    }
}

TEST_F(AdOverlayTest, EscapeClosesAnAdOnlyWhereItsOwnButtonWould) {
    const struct {
        const char* name;
        AdOverlayKind kind;
        double watch;  // s before Escape
        bool closes;
        bool earned;
    } cases[] = {
        {"interstitial, close not yet offered", AdOverlayKind::Interstitial, 2.0, false, false},
        {"interstitial, close offered", AdOverlayKind::Interstitial, 5.2, true, false},
        {"rewarded, skipped", AdOverlayKind::Rewarded, 3.0, true, false},
        {"rewarded, watched to the end", AdOverlayKind::Rewarded, 15.2, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seen = {};
        Show(c.kind);
        h.StepSeconds(c.watch);
        h.TapKey(Key::Escape);
        h.StepFrames(1);
        EXPECT_EQ(seen.closed.size(), c.closes ? 1u : 0u);
        if (c.closes) {
            EXPECT_EQ(seen.closed[0], c.earned);
        } else {
            // 2.0 + 3.5 s passes the 5 s mark, so the ad that ignored Escape can now be closed and
            // does not linger into the next case.
            h.StepSeconds(3.5);
            ASSERT_TRUE(h.ClickButton("AdCloseButton"));
            h.StepFrames(1);
        }
    }
}

// The clocks are real time: a game frozen behind the ad does not freeze the ad.
TEST_F(AdOverlayTest, ARewardedAdRunsOnWhileTheGameIsFrozen) {
    h.GetWorld().GetTime().timeScale = 0;
    Show(AdOverlayKind::Rewarded);
    h.StepSeconds(15.1);
    EXPECT_EQ(seen.earned, 1);
    EXPECT_TRUE(Active("AdCloseButton"));
    EXPECT_FALSE(Active("AdSkipButton"));
}

TEST_F(AdOverlayTest, TheFocusComesBackOnlyWhenTheWindowHasItAndNoAdCovers) {
    AdOverlay& first = Show(AdOverlayKind::AppOpen);
    ApplicationFocus::SetWindowFocused(false);
    first.Close();
    EXPECT_FALSE(ApplicationFocus::HasFocus());
    ApplicationFocus::SetWindowFocused(true);
    EXPECT_TRUE(ApplicationFocus::HasFocus());
    // Only two changes are reported: lost when the ad appeared, regained when the window had focus
    // again. Losing the window under the ad and closing the ad while unfocused change nothing.
    EXPECT_EQ(seen.focus, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace engine
