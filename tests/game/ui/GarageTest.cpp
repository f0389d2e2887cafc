/*
 * Plays the garage of the menu scene through its buttons: browsing, buying and upgrading bikes,
 * the scrolling row, and the ways in and out. Tests store their coins, selection and unlocks first
 * and then call OpenFromMainMenu, because the garage is judged by what it shows for stored values.
 * Results are read back from the preferences, the texts on screen, the toast and the event lines
 * gathered by the fixture. Prices and names come from the bike catalogue, whose order also gives
 * each bike its index.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "content/bikes/BikeCatalog.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/storage/PrefStore.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"
#include "game/core/GameConstants.h"
#include "game/core/GameEvents.h"
#include "game/core/PrefsManager.h"
#include "game/rider/PlayerBikeProperties.h"
#include "game/ui/BikeSelectionManager.h"
#include "tests/game/core/SentDesignEvents.h"

namespace game {
namespace {

// Expected prices, names and speeds are read from here, so a change to the catalogue's numbers
// needs no change in the tests.
const std::vector<content::BikeEntry>& Stable() {
    return content::BikeCatalog::Bikes();
}

// The menu scene with the garage opened from the main menu (or, when asked, from the mode
// selection), and the garage's own events as "name key=value ..." lines.
class Garage : public ::testing::Test {
  protected:
    // The listener captures this and writes to events. Removing it in the destructor body, before
    // any member is destroyed, keeps events raised while the harness shuts down from reaching a
    // dead vector.
    ~Garage() override { GameEvents::Raised().Remove(this); }

    void SetUp() override {
        GameEvents::Raised().Add(this, [this](std::string_view name, GameEvents::Fields fields) {
            // Names are kept by prefix, so "bike_" takes in bike_bought, bike_upgraded and
            // bike_selected. Other events would upset the tests that compare the first, the last
            // or the whole list.
            static constexpr std::string_view kept[] = {"bike_", "garage_", "not_enough_coins"};
            if (std::none_of(std::begin(kept), std::end(kept),
                             [&](std::string_view k) { return name.rfind(k, 0) == 0; }))
                return;
            std::string line(name);
            for (const EventField& f : fields) {
                line.append(" ").append(f.key).append("=");
                // Numbers arrive as doubles and are cut to whole ones, so 37.0 is written as
                // "coins=37". Anything else must be a string view, as std::get throws for another
                // type.
                if (const auto* d = std::get_if<double>(&f.value))
                    line.append(std::to_string(static_cast<int>(*d)));
                else
                    line.append(std::get<std::string_view>(f.value));
            }
            events.push_back(line);
        });
    }

    // Five runs is past the first runs, in which the garage's start button skips the mode
    // selection. A test of that shortcut passes a smaller number.
    void LoadMenu(int runsPlayed = 5) {
        PrefsManager::MakePrefs();  // as the splash scene does: bike 0 is owned
        PrefsManager::numOfTimesUserHasPlayed(runsPlayed);
        ASSERT_TRUE(h.LoadScene(1));
        h.StepFrames(2);
    }
    /// The main menu's garage button, the panel switch, then the row's scroll.
    void OpenFromMainMenu(int runsPlayed = 5) {
        LoadMenu(runsPlayed);
        ASSERT_TRUE(h.ClickButton("GarageButton"));
        // Waiting out the scroll as well means a test begins with the row at rest.
        h.StepSeconds(0.5 + 0.8);
        ASSERT_TRUE(Shown("BikeSelectionCanvas"));
    }
    bool Shown(std::string_view name) const {
        const engine::SceneObject* o = h.FindObject(name);
        return o && o->ActiveInHierarchy();
    }
    std::string TextOf(std::string_view name) const {
        const engine::SceneObject* o = h.FindObject(name);
        const engine::Text* text = o ? o->GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : "(none)";
    }
    bool Interactable(std::string_view name) const {
        const engine::SceneObject* o = h.FindObject(name);
        const engine::Button* b = o ? o->GetComponent<engine::Button>() : nullptr;
        return b && b->IsInteractable();
    }
    std::string Toast() const {
        const engine::Toast* t = engine::Toast::Instance();
        // The message counts only while the toast is showing, so an old one that has already gone
        // reads as empty.
        return t && t->IsShowing() ? t->Message() : "";
    }
    // Dereferences the result of the search, so the menu scene must be loaded before this is
    // called.
    BikeSelectionManager& Manager() const { return *h.Find<BikeSelectionManager>(); }

    // The harness is declared first and therefore destroyed last, after the event recorder and the
    // collected lines.
    engine::Harness h{{.registerScenes = content::RegisterScenes}};
    std::unique_ptr<SentDesignEvents> design = std::make_unique<SentDesignEvents>();
    std::vector<std::string> events;
};

TEST_F(Garage, BuyingPaysExactlyThePriceUnlocksSelectsAndOffersRideAndUpgrade) {
    const int price = Stable()[1].bike.baseCost;
    // The 37 coins left over show that exactly the price was taken; a balance equal to the price
    // could not tell that from being emptied.
    PrefsManager::numOfCoins(price + 37);
    OpenFromMainMenu();
    ASSERT_TRUE(h.ClickButton("GarageRightButton"));
    EXPECT_TRUE(Shown("PurchaseBikeButton"));
    EXPECT_FALSE(Shown("GarageStartButton"));
    EXPECT_FALSE(Shown("BikeUpgradeButton"));

    // Opening the garage raises events of its own. With those cleared, front() is the first thing
    // the purchase raised.
    events.clear();
    ASSERT_TRUE(h.ClickButton("PurchaseBikeButton"));
    EXPECT_EQ(PrefsManager::numOfCoins(), 37);
    EXPECT_TRUE(PrefsManager::GetIfBikeIsUnlocked(1));
    EXPECT_EQ(PrefsManager::selectedBike(), 1);
    EXPECT_TRUE(Shown("GarageStartButton"));
    EXPECT_TRUE(Shown("BikeUpgradeButton"));
    EXPECT_FALSE(Shown("PurchaseBikeButton"));
    EXPECT_EQ(TextOf("CoinsText"), "37");
    EXPECT_EQ(Toast(), "Bike Purchased Successfully!.");
    EXPECT_EQ(events.front(), "bike_bought index=1 price=" + std::to_string(price) + " coins=37");
}

TEST_F(Garage, TwentyCoinsShortToastsAndChangesNothing) {
    const content::BikeEntry& second = Stable()[1];
    // The upgrade row uses bike 0, which is owned from the start, while the bike row has to move
    // right to bike 1, which is still locked.
    const struct {
        const char* what;
        int price;
        const char* button;
    } cases[] = {{"bike", second.bike.baseCost, "PurchaseBikeButton"},
                 {"upgrade", Stable()[0].bike.upgradeCosts[0], "BikeUpgradeButton"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Leaving the menu scene makes the next row load it afresh and read the new balance. The
        // harness and its preferences are shared by both rows.
        h.LoadScene(0);
        events.clear();
        PrefsManager::numOfCoins(c.price - 20);
        OpenFromMainMenu();
        if (std::string_view(c.what) == "bike") {
            ASSERT_TRUE(h.ClickButton("GarageRightButton"));
        }
        ASSERT_TRUE(h.ClickButton(c.button));
        EXPECT_EQ(Toast(), "Not Enough Coins!.");
        EXPECT_EQ(PrefsManager::numOfCoins(), c.price - 20);
        // Both rows check everything a purchase could have touched: the unlock, the upgrade level
        // and the selection, besides the coins.
        EXPECT_FALSE(PrefsManager::GetIfBikeIsUnlocked(1));
        EXPECT_EQ(PrefsManager::GetBikesCurrentUpgradeLevel(0), 0);
        EXPECT_EQ(PrefsManager::selectedBike(), 0);
        EXPECT_EQ(events.back(), std::string("not_enough_coins what=") + c.what +
                                     " price=" + std::to_string(c.price) +
                                     " coins=" + std::to_string(c.price - 20));
    }
}

TEST_F(Garage, FiveUpgradesShowMaxAndADisabledButton) {
    const PlayerBike& bike = Stable()[0].bike;
    // The loop below indexes the cost table up to 4, so its size is asserted rather than expected.
    ASSERT_EQ(bike.upgradeCosts.size(), 5u);
    PrefsManager::numOfCoins(100000);
    OpenFromMainMenu();
    EXPECT_EQ(TextOf("SpeedText"), std::to_string(bike.baseSpeed) + "/300");
    int spent = 0;
    for (int level = 0; level < 5; ++level) {
        SCOPED_TRACE(level);
        // The base speed is not part of the upgrade tables, so entry 0 holds the price and the
        // values of level 1. At level 2 the button shows upgradeCosts[2] while the speed shown is
        // upgradeSpeeds[1].
        EXPECT_EQ(TextOf("UpgradeCostText"), std::to_string(bike.upgradeCosts[level]));
        ASSERT_TRUE(h.ClickButton("BikeUpgradeButton"));
        spent += bike.upgradeCosts[level];
        EXPECT_EQ(PrefsManager::GetBikesCurrentUpgradeLevel(0), level + 1);
        EXPECT_EQ(TextOf("SpeedText"), std::to_string(bike.upgradeSpeeds[level]) + "/300");
        EXPECT_EQ(TextOf("AccelerationText"),
                  std::to_string(bike.upgradeAccelerations[level]) + "/100");
    }
    EXPECT_EQ(PrefsManager::numOfCoins(), 100000 - spent);
    EXPECT_EQ(TextOf("CoinsText"), std::to_string(100000 - spent));
    EXPECT_EQ(TextOf("UpgradeCostText"), "MAX");
    EXPECT_FALSE(Interactable("BikeUpgradeButton"));
    // A click on the disabled button is refused, and the last event is still the one for level 5,
    // so no sixth upgrade was charged.
    EXPECT_FALSE(h.ClickButton("BikeUpgradeButton"));
    EXPECT_EQ(events.back(),
              "bike_upgraded index=0 level=5 price=" + std::to_string(bike.upgradeCosts[4]) +
                  " coins=" + std::to_string(100000 - spent));
}

// A stored level the table does not reach shows as the nearest end and never reads past it.
TEST_F(Garage, AStoredUpgradeLevelOutsideTheTableShowsItsNearestEnd) {
    // With five upgrades, 9 lies past the end and reads as fully upgraded, while -3 reads as level
    // 0. The null cost stands for the first price, which is taken from the catalogue below.
    const struct {
        int stored;
        const char* cost;
    } cases[] = {{9, "MAX"}, {-3, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        h.LoadScene(0);
        // Written straight to the key, since no purchase could produce such a level.
        engine::Prefs::SetInt(PrefsManager::UpgradeLevelKey(0), c.stored);
        OpenFromMainMenu();
        const std::string first = std::to_string(Stable()[0].bike.upgradeCosts[0]);
        EXPECT_EQ(TextOf("UpgradeCostText"), c.cost ? c.cost : first);
    }
}

TEST_F(Garage, LeftOnTheFirstBikeAndRightOnTheLastDoNothing) {
    // The cast comes before the subtraction, so the index is a signed int like the stored
    // selection.
    const int last = static_cast<int>(Stable().size()) - 1;
    const struct {
        int selected;
        const char* button;
    } cases[] = {{0, "GarageLeftButton"}, {last, "GarageRightButton"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        h.LoadScene(0);
        PrefsManager::UnlockBike(last);
        PrefsManager::selectedBike(c.selected);
        OpenFromMainMenu();
        // Cleared only after opening, so an empty list proves that the press itself raised
        // nothing.
        events.clear();
        ASSERT_TRUE(h.ClickButton(c.button));
        EXPECT_EQ(Manager().currentSelectedBikeIndex, c.selected);
        EXPECT_TRUE(events.empty());
        EXPECT_TRUE(Shown("MenuBike" + std::to_string(c.selected)));
    }
}

TEST_F(Garage, ALockedBikeShowsItsPriceAndKeepsTheStoredSelection) {
    PrefsManager::UnlockBike(2);
    // The selection is stored before the menu is prepared and must survive that: the garage opens
    // on bike 2.
    PrefsManager::selectedBike(2);
    OpenFromMainMenu();
    EXPECT_EQ(TextOf("BikeNameText"), Stable()[2].bike.bikeName);
    // Bike 5 was never unlocked. It is put on show with its price, but only an owned bike may
    // become the stored selection.
    ASSERT_TRUE(h.ClickButton("BikeButton5"));
    EXPECT_TRUE(Shown("MenuBike5"));
    EXPECT_FALSE(Shown("MenuBike2"));
    EXPECT_EQ(TextOf("BikePriceText"), std::to_string(Stable()[5].bike.baseCost));
    EXPECT_EQ(TextOf("BikeNameText"), Stable()[5].bike.bikeName);
    EXPECT_FALSE(Shown("GarageStartButton"));
    EXPECT_FALSE(Shown("BikeUpgradeButton"));
    EXPECT_EQ(PrefsManager::selectedBike(), 2);

    // Leaving while the locked bike is still on show must not store it either.
    ASSERT_TRUE(h.ClickButton("BackButton"));
    h.StepSeconds(0.6);
    EXPECT_EQ(PrefsManager::selectedBike(), 2);
}

TEST_F(Garage, TheRowScrollsLinearlyOverHalfASecondToCentreTheButton) {
    OpenFromMainMenu();
    auto* row = h.Find<engine::ScrollView>();
    ASSERT_NE(row, nullptr);
    const float start = row->HorizontalNormalizedPosition();
    EXPECT_FLOAT_EQ(start, 0.0f);
    const int last = static_cast<int>(Stable().size()) - 1;
    // Calls the handler directly instead of clicking, with the last bike as the farthest target:
    // the row has to travel its whole length, from 0 to 1.
    Manager().OnBikeSelectionButtonClicked(last);
    h.StepSeconds(BikeSelectionManager::scrollDelay);
    EXPECT_FLOAT_EQ(row->HorizontalNormalizedPosition(), start) << "the row waits first";
    // from its first frame on the row moves by the same share of the way each frame
    std::vector<float> seen;
    // Thirty frames at 60 a second are the half second of the scroll, so each frame should move
    // the row by 1/30 of the way, about 0.033.
    for (int frame = 0; frame < 30; ++frame) {
        h.StepFrames(1);
        seen.push_back(row->HorizontalNormalizedPosition());
    }
    const float step = seen[1] - seen[0];
    EXPECT_NEAR(step, h.FrameStep() / BikeSelectionManager::scrollDuration, 1e-4f);
    // The final step is left out, because reaching the end can cut it short; the value it lands on
    // is checked separately.
    for (size_t i = 1; i + 1 < seen.size(); ++i)
        EXPECT_NEAR(seen[i] - seen[i - 1], step, 1e-4f) << "frame " << i;
    EXPECT_FLOAT_EQ(seen.back(), 1.0f) << "the last button sits at the row's end";
    // More frames after the end must not carry the row past 1.
    h.StepSeconds(0.2);
    EXPECT_FLOAT_EQ(row->HorizontalNormalizedPosition(), 1.0f);

    // the first button cannot be centred either: the row goes back to its start
    Manager().OnBikeSelectionButtonClicked(0);
    h.StepSeconds(BikeSelectionManager::scrollDelay + BikeSelectionManager::scrollDuration + 0.1);
    EXPECT_FLOAT_EQ(row->HorizontalNormalizedPosition(), 0.0f);
}

TEST_F(Garage, BackReturnsToWhereTheGarageWasOpenedFrom) {
    // from the main menu
    OpenFromMainMenu();
    EXPECT_TRUE(Shown("BackButton"));
    EXPECT_TRUE(design->sent.back() == "Bike_Selection_Opened");
    ASSERT_TRUE(h.ClickButton("BackButton"));
    // The panel switch takes half a second, so 0.6 s is enough for the old panel to be gone and
    // the new one to be up.
    h.StepSeconds(0.6);
    EXPECT_FALSE(Shown("BikeSelectionCanvas"));
    EXPECT_TRUE(Shown("MainMenuCanvas"));
    EXPECT_FALSE(Shown("BackButton"));

    // from the mode selection; the garage's start goes on to it, and its back comes back here
    ASSERT_TRUE(h.ClickButton("StartButton"));
    h.StepSeconds(0.6);
    ASSERT_TRUE(h.ClickButton("UpgradeButton"));
    h.StepSeconds(0.6);
    EXPECT_TRUE(Shown("BikeSelectionCanvas"));
    EXPECT_FALSE(Shown("ModeSelectionCanvas"));
    // Start closes the garage towards the mode selection, and that panel's back button opens it
    // again. The next back must then lead to the mode selection, not to the main menu.
    ASSERT_TRUE(h.ClickButton("GarageStartButton"));
    h.StepSeconds(0.6);
    EXPECT_TRUE(Shown("ModeSelectionCanvas"));
    ASSERT_TRUE(h.ClickButton("BackButton"));
    h.StepSeconds(0.6);
    EXPECT_TRUE(Shown("BikeSelectionCanvas"));
    ASSERT_TRUE(h.ClickButton("BackButton"));
    h.StepSeconds(0.6);
    EXPECT_TRUE(Shown("ModeSelectionCanvas"));
    EXPECT_FALSE(Shown("BikeSelectionCanvas"));
    // The whole history is compared, so a stray event fails too. The bike is selected once, at the
    // first opening; coming back to the garage twice more does not raise it again.
    EXPECT_EQ(events, (std::vector<std::string>{
                          "bike_selected index=0 unlocked=1", "garage_opened from=main_menu",
                          "garage_closed to=main_menu", "garage_opened from=mode_selection",
                          "garage_closed to=mode_selection", "garage_opened from=mode_selection",
                          "garage_closed to=mode_selection"}));
}

TEST_F(Garage, StartDuringTheFirstRunsGoesStraightToAPoliceRun) {
    // Stores another mode first, so that the 0 read after the click shows that the start button
    // itself changed it.
    PrefsManager::currentMode(2);
    OpenFromMainMenu(1);
    ASSERT_TRUE(h.ClickButton("GarageStartButton"));
    EXPECT_TRUE(Shown("Pell_Loading"));
    EXPECT_EQ(PrefsManager::currentMode(), 0);
    EXPECT_EQ(design->sent.back(), "Initially_PoliceMode_Started_Num_1");
    // The loading panel appears at once but the scene changes later, so the test steps until scene
    // 2 is active, with 1200 as the limit.
    ASSERT_TRUE(h.StepUntil([&] { return h.GetWorld().Scenes().ActiveSceneIndex() == 2; }, 1200));
}

TEST_F(Garage, TheTurntableAndItsCameraShowOnlyWithTheGarage) {
    LoadMenu();
    // Outside the garage there is no main camera and the menu shows its backdrop; opening the
    // garage swaps the two and leaving swaps them back.
    EXPECT_EQ(engine::Camera::Main(), nullptr);
    EXPECT_TRUE(Shown("Backdrop"));
    ASSERT_TRUE(h.ClickButton("GarageButton"));
    h.StepSeconds(0.6);
    EXPECT_NE(engine::Camera::Main(), nullptr);
    EXPECT_FALSE(Shown("Backdrop"));
    EXPECT_TRUE(Shown("MenuBike0"));
    EXPECT_FALSE(Shown("MenuBike1"));
    ASSERT_TRUE(h.ClickButton("BackButton"));
    h.StepSeconds(0.6);
    EXPECT_EQ(engine::Camera::Main(), nullptr);
    EXPECT_TRUE(Shown("Backdrop"));
}

TEST_F(Garage, AStoredOrClickedBikeOutsideTheListShowsBikeZero) {
    // The two values are the nearest indices outside the list, one past the last bike and one
    // before the first.
    for (int stored : {static_cast<int>(Stable().size()), -1}) {
        SCOPED_TRACE(stored);
        h.LoadScene(0);
        // Created anew for each value, before the garage opens, so that each bad index must leave
        // its own message in the log.
        engine::LogCapture log;
        PrefsManager::selectedBike(stored);
        OpenFromMainMenu();
        EXPECT_TRUE(Shown("MenuBike0"));
        EXPECT_EQ(TextOf("BikeNameText"), Stable()[0].bike.bikeName);
        EXPECT_FALSE(log.Texts("ui").empty());
        // The same index now arrives as a click, the second way in, and must also end on bike 0
        // instead of reading outside the list.
        Manager().OnBikeSelectionButtonClicked(stored);
        EXPECT_EQ(Manager().currentSelectedBikeIndex, 0);
        EXPECT_TRUE(Shown("MenuBike0"));
    }
}

// The row, the unlock keys and the gameplay scene's bikes all go by position.
TEST_F(Garage, EveryMenuBikeCarriesTheIndexOfItsPosition) {
    LoadMenu();
    const BikeSelectionManager& garage = Manager();
    // The loop indexes both lists by the same position, so unequal sizes have to stop the test
    // here.
    ASSERT_EQ(garage.menuBikes.size(), Stable().size());
    for (size_t i = 0; i < garage.menuBikes.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(garage.menuBikes[i]);
        EXPECT_EQ(garage.menuBikes[i]->playerBike.bikeIndex, static_cast<int>(i));
        EXPECT_EQ(garage.menuBikes[i]->playerBike.bikeName, Stable()[i].bike.bikeName);
    }

    // Capturing starts only after the real menu has loaded, so the messages read below come from
    // the second garage.
    engine::LogCapture log;
    engine::SceneObject& stray = h.GetWorld().CreateObject("Stray");
    PlayerBike wrong = Stable()[0].bike;
    // The record says index 3 but will stand at position 0 of the other garage's list, the
    // mismatch that has to be reported.
    wrong.bikeIndex = 3;
    auto& record = stray.AddComponent<PlayerBikeProperties>(wrong);
    auto& other = h.GetWorld().CreateObject("OtherGarage").AddComponent<BikeSelectionManager>();
    other.menuBikes.emplace_back(record);
    // The new garage looks at its list once frames run, so the list must be filled before this
    // step.
    h.StepFrames(1);
    const std::vector<std::string> errors = log.Texts("ui");
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("bikeIndex 3"), std::string::npos) << errors.front();
}

// Coins and bike keys reach the file at once, so a kill right after a purchase loses nothing.
TEST_F(Garage, APurchaseAndAnUpgradeAreOnDiskAtOnce) {
    const std::filesystem::path dir = testing::TempDir() + "/garage_flush";
    // The folder may still hold a file from an earlier run, whose coins and unlocks would spoil
    // the result.
    std::filesystem::remove_all(dir);
    std::unique_ptr<engine::PrefStore> store = engine::PrefStore::Open(dir);
    engine::Prefs::SetStore(store.get());
    // Declared after the store and so destroyed before it: the preferences point back to the
    // harness's own store before this one closes, even when an ASSERT leaves the test early.
    struct Restore {
        engine::Harness& h;
        ~Restore() { engine::Prefs::SetStore(&h.GetPrefs()); }
    } restore{h};
    PrefsManager::MakePrefs();
    const int price = Stable()[1].bike.baseCost;
    const int upgrade = Stable()[1].bike.upgradeCosts[0];
    // The 5 coins left at the end show that both the purchase and the upgrade were paid for in the
    // file.
    PrefsManager::numOfCoins(price + upgrade + 5);
    OpenFromMainMenu();
    ASSERT_TRUE(h.ClickButton("GarageRightButton"));
    ASSERT_TRUE(h.ClickButton("PurchaseBikeButton"));
    // Buying selected bike 1, so this upgrade goes to it. No frame is stepped after the clicks, so
    // the writes must happen within the clicks themselves.
    ASSERT_TRUE(h.ClickButton("BikeUpgradeButton"));
    // a copy of the file and its log holds exactly what was committed, as a kill would leave it
    const std::filesystem::path copy = dir / "copy";
    std::filesystem::create_directories(copy);
    // Recent commits may still sit only in the write-ahead log, so the main file alone could lack
    // them. The log need not exist, hence the check before copying.
    for (const char* suffix : {"", "-wal"}) {
        const std::string name = std::string(engine::PrefStore::kFileName) + suffix;
        if (std::filesystem::exists(dir / name))
            std::filesystem::copy_file(dir / name, copy / name);
    }
    // The copy is read while the first store is still open, so nothing that closing it might write
    // can help the result.
    std::unique_ptr<engine::PrefStore> reader =
        engine::PrefStore::OpenFile(copy / engine::PrefStore::kFileName);
    // The keys are spelled out as they are stored, so renaming one in the code fails here;
    // existing saves would no longer be found under a new name.
    EXPECT_EQ(reader->GetInt("numOfCoins"), 5);
    EXPECT_EQ(reader->GetInt("bike_1"), 1);
    EXPECT_EQ(reader->GetInt("Bike1_UpgradeLevel"), 1);
    EXPECT_EQ(reader->GetInt("selectedPlayerBike"), 1);
}

}  // namespace
}  // namespace game
