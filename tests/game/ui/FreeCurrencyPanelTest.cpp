/*
 * Plays the menu's free coins and free diamonds panels by clicking their buttons, and checks the
 * balance, toast, counting text, sounds and events that follow. Open has to come first in a test,
 * since it starts the services, stores the balances and loads the menu. A reward then arrives
 * either through Complete, which reports a watched ad directly, or through the panel's own button
 * and a rewarded ad that CloseAd ends.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"
#include "game/core/PrefsManager.h"
#include "tests/game/ads/AdsFixture.h"
#include "tests/game/audio/HeardCues.h"

namespace game {
namespace {

// The menu scene with the ads services, a balance of 1200 coins and 3 diamonds.
class FreeCurrency : public AdsFixture {
  protected:
    void Open() {
        Start(AdSettings());
        // The balances are stored before the scene loads, so the menu comes up already showing
        // 1200 coins.
        PrefsManager::numOfCoins(1200);
        PrefsManager::numOfDiamonds(3);
        ASSERT_TRUE(h->LoadScene(1));
        h->StepSeconds(1);
    }
    std::string TextOf(std::string_view name) const {
        const engine::SceneObject* o = h->FindObject(name);
        const engine::Text* text = o ? o->GetComponent<engine::Text>() : nullptr;
        // A missing object or text gives "(none)", so a wrong name fails the comparison instead of
        // dereferencing null.
        return text ? text->GetText() : "(none)";
    }
    bool Showing(std::string_view name) const {
        const engine::SceneObject* o = h->FindObject(name);
        return o && o->ActiveInHierarchy();
    }
    bool Interactable(std::string_view name) const {
        const engine::SceneObject* o = h->FindObject(name);
        const engine::Button* b = o ? o->GetComponent<engine::Button>() : nullptr;
        return b && b->IsInteractable();
    }
    void Complete(RewardedAdType type) {
        // RewardedAdWatched takes no argument, so the type must be in place before the call.
        Data_Quen::RewardAdType = type;
        Data_Quen::RewardedAdWatched();
    }
};

TEST_F(FreeCurrency, TheCoinsPanelAddsFiveThousandAndCountsUpFromTheOldBalance) {
    Open();
    ASSERT_TRUE(h->ClickButton("CoinsAddButton"));
    h->StepFrames(1);
    EXPECT_TRUE(Showing("CoinsRewardCanvas"));
    // The menu buttons are locked while the panel is open.
    for (const char* b : {"SettingsButton", "CoinsAddButton", "DiamondsAddButton"})
        EXPECT_FALSE(Interactable(b)) << b;
    Complete(RewardedAdType::Coins);
    EXPECT_EQ(PrefsManager::numOfCoins(), 6200);  // at once
    EXPECT_EQ(engine::Toast::Instance()->Message(), "5000 Coins Added!");
    EXPECT_TRUE(Showing("CoinsAttract"));
    // The two steps straddle the 2 s wait: 1.95 s is still before it and 2.05 s just after.
    h->StepSeconds(1.95);
    EXPECT_EQ(TextOf("CoinsText"), "1200");  // the count waits 2 s
    h->StepSeconds(0.1);
    // About three frames of counting give roughly 1200 + 3 x 83 = 1449. A count from zero would
    // still be below 1200 here.
    const int first = std::stoi(TextOf("CoinsText"));
    EXPECT_GT(first, 1200);
    EXPECT_LT(first, 1700);  // counted from the old balance, 83 a frame
    h->StepSeconds(1.0);     // 1.25 s x 5000 / 6200 is about 1 s
    EXPECT_EQ(TextOf("CoinsText"), "6200");
    EXPECT_TRUE(Showing("CoinsAttract"));
    h->StepSeconds(2.1);
    EXPECT_FALSE(Showing("CoinsAttract"));
    std::vector<std::string> events = DesignEvents();
    const auto middle = std::find(events.begin(), events.end(), "Rewarded_Coins");
    ASSERT_NE(middle, events.end());
    // Both neighbours must exist before they are read: the shop event is expected once right
    // before the plain one and once right after.
    ASSERT_TRUE(middle != events.begin() && middle + 1 != events.end());
    EXPECT_EQ(*(middle - 1), "Rewarded_Coins_Shop");
    EXPECT_EQ(*(middle + 1), "Rewarded_Coins_Shop");
    EXPECT_EQ(std::count(events.begin(), events.end(), "Rewarded_Coins_Shop"), 2);
    EXPECT_EQ(Services().Store().Find("ad_revenue", "GameData").back().params,
              R"({"Rewarded":{"Coins":"5000"}})");
}

// The "+" is heard by the main menu and by the panel it opens: one press, one tap.
TEST_F(FreeCurrency, APlusPressTapsOnceAndOpensItsPanel) {
    Open();
    HeardCues cues;
    const struct {
        const char *open, *panel, *close;
    } panels[] = {{"CoinsAddButton", "CoinsRewardCanvas", "CoinsCloseButton"},
                  {"DiamondsAddButton", "DiamondsRewardCanvas", "DiamondsCloseButton"}};
    for (const auto& p : panels) {
        ASSERT_TRUE(h->ClickButton(p.open));
        h->StepFrames(1);
        EXPECT_EQ(cues.Count("PlayButtonTapSound"), 1) << p.open;
        EXPECT_TRUE(Showing(p.panel)) << p.open;
        // The same cue is counted again for the close button, so the opening tap has to be taken
        // out first or the count would be 2.
        cues.Take();
        ASSERT_TRUE(h->ClickButton(p.close));
        h->StepSeconds(1);
        EXPECT_EQ(cues.Count("PlayButtonTapSound"), 1) << p.close;
        cues.Take();
    }
}

TEST_F(FreeCurrency, ACompletionGrantsOnlyThePanelOfItsType) {
    Open();
    ASSERT_TRUE(h->ClickButton("CoinsAddButton"));
    h->StepFrames(1);
    // The coins panel is the open one, yet the diamonds reward must go by its type: 3 + 1 = 4
    // diamonds and the coins untouched.
    Complete(RewardedAdType::Diamonds);
    EXPECT_EQ(PrefsManager::numOfCoins(), 1200);
    EXPECT_EQ(PrefsManager::numOfDiamonds(), 4);
    EXPECT_EQ(engine::Toast::Instance()->Message(), "1 Diamond Added!");
    // A revive belongs to neither panel, so both balances stay and the reward event from the
    // diamonds remains the only one.
    Complete(RewardedAdType::ReviveEndless);
    EXPECT_EQ(PrefsManager::numOfCoins(), 1200);
    EXPECT_EQ(PrefsManager::numOfDiamonds(), 4);
    ASSERT_EQ(Raised("reward").size(), 1u);
    EXPECT_EQ(Raised("reward")[0].fields.at("type"), "Diamonds");
}

TEST_F(FreeCurrency, GetNowPlaysARewardedAdAndClosingThePanelFreesTheMenu) {
    Open();
    ASSERT_TRUE(h->ClickButton("DiamondsAddButton"));
    h->StepFrames(1);
    ASSERT_TRUE(h->ClickButton("DiamondsGetNowButton"));
    EXPECT_EQ(Shown().back(), "rewarded/Max");
    CloseAd();  // watched to the end
    EXPECT_EQ(PrefsManager::numOfDiamonds(), 4);
    const std::vector<std::string> events = DesignEvents();
    for (const char* e : {"FreeDiamonds_Panel_Opened_MainMenu",
                          "FreeDiamonds_MainMenu_GetNow_Clicked", "Rewarded_Diamonds"})
        EXPECT_NE(std::find(events.begin(), events.end(), e), events.end()) << e;
    ASSERT_TRUE(h->ClickButton("DiamondsCloseButton"));
    // The panel must still be visible at 0.4 s and gone by 0.6 s, and only then are the menu
    // buttons checked as usable again.
    h->StepSeconds(0.4);
    EXPECT_TRUE(Showing("DiamondsRewardCanvas"));  // the hide clip plays
    h->StepSeconds(0.2);
    EXPECT_FALSE(Showing("DiamondsRewardCanvas"));
    for (const char* b : {"SettingsButton", "CoinsAddButton", "DiamondsAddButton"})
        EXPECT_TRUE(Interactable(b)) << b;
}

}  // namespace
}  // namespace game
