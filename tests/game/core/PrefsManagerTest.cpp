/*
 * Pins down what the preferences layer stores, what it returns for keys that are absent, and when
 * a write reaches the file. Tests set raw keys through Prefs and read them through PrefsManager,
 * or the other way round, so key spellings are checked along with values. They count on a new
 * Harness starting with no keys. The flush test swaps in a store of its own on disk and detaches
 * it before closing it. The last test covers the navigation flags, which are held in
 * GameConstants.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <string>

#include "engine/storage/PrefStore.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "game/core/GameConstants.h"
#include "game/core/PrefsManager.h"

namespace game {
namespace {

using engine::Prefs;

// Compares key by key and then by total, so an extra key fails the count even if nobody thought to
// list it.
TEST(PrefsManager, FirstStartWritesTheDefaultsAndNothingElse) {
    engine::Harness h;
    PrefsManager::MakePrefs();
    const struct {
        const char* key;
        int value;
    } written[] = {
        {"currentMode", 0},
        {"selectedPlayerBike", 0},
        {"trafficType", 0},
        {"bike_0", 1},
        {"escapeTimes", 0},
        {"numOfCoins", 0},
        {"numOfDiamonds", 0},
        {"currentCareerLevel", 0},
        {"currentFakeCareerLevel", 0},
        {"endlessHighscore", 0},
        {"sound", 1},
        {"music", 1},
    };
    for (const auto& w : written) {
        SCOPED_TRACE(w.key);
        ASSERT_TRUE(Prefs::HasKey(w.key));
        EXPECT_EQ(Prefs::GetInt(w.key), w.value);
    }
    // Twelve keys are listed above; a thirteenth written by MakePrefs would fail here.
    EXPECT_EQ(Prefs::Keys().size(), std::size(written));
    // Names the likely extra keys one by one, so a failure says which of them was written.
    for (const char* absent : {"removeAds", "adRevenue", "netPanelFetched", "hasUserConsent",
                               "Bike0_UpgradeLevel", "bike_1", "numOfTimesUserHasPlayed"})
        EXPECT_FALSE(Prefs::HasKey(absent)) << absent;
    EXPECT_TRUE(PrefsManager::GetIfBikeIsUnlocked(0));
}

TEST(PrefsManager, ALaterStartChangesNothingButBikeZerosUnlock) {
    engine::Harness h;
    Prefs::SetInt("numOfCoins", 500);
    Prefs::SetInt("sound", 0);
    Prefs::SetInt("currentMode", 2);
    // 7 is not an unlocked value, since only a stored 1 counts, so MakePrefs has to overwrite it.
    // The other keys hold values unlike their defaults, so an unwanted rewrite would show.
    Prefs::SetInt("bike_0", 7);
    Prefs::SetInt("Bike0_UpgradeLevel", 3);
    PrefsManager::MakePrefs();
    EXPECT_EQ(PrefsManager::numOfCoins(), 500);
    EXPECT_EQ(PrefsManager::sound(), 0);
    EXPECT_EQ(PrefsManager::currentMode(), 2);
    EXPECT_EQ(PrefsManager::GetBikesCurrentUpgradeLevel(0), 3);
    EXPECT_EQ(Prefs::GetInt("bike_0"), 1);
}

TEST(PrefsManager, ReadDefaultsOfAbsentKeys) {
    engine::Harness h;
    // MakePrefs has not run, so these values come from the getters' own fallbacks. This one, sound
    // and music fall back to 1; the rest fall back to 0 or false.
    EXPECT_EQ(PrefsManager::lastNetPanelFetchedValue(), 1);
    EXPECT_EQ(PrefsManager::sound(), 1);
    EXPECT_EQ(PrefsManager::music(), 1);
    EXPECT_EQ(PrefsManager::removeAds(), 0);
    EXPECT_EQ(PrefsManager::adRevenue(), 0.0f);
    EXPECT_EQ(PrefsManager::GetBikesCurrentUpgradeLevel(7), 0);
    EXPECT_FALSE(PrefsManager::GetIfBikeIsUnlocked(5));
}

TEST(PrefsManager, OnlyAStoredOneUnlocksABike) {
    engine::Harness h;
    const struct {
        // 2 and -1 would pass a plain nonzero test, so they prove that the comparison is with 1
        // exactly.
        int stored;
        bool unlocked;
    } cases[] = {{2, false}, {0, false}, {-1, false}, {1, true}};
    for (const auto& c : cases) {
        Prefs::SetInt("bike_5", c.stored);
        EXPECT_EQ(PrefsManager::GetIfBikeIsUnlocked(5), c.unlocked) << c.stored;
    }
}

// Counters are never read as indices; at the ends of an int they stay there rather than wrap.
TEST(PrefsManager, CountersStopAtTheEndsOfAnInt) {
    engine::Harness h;
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    // Two rows start short of the limit and overshoot it: max - 10 plus 500 would pass the top by
    // 490 and must stop at max, and min + 3 minus 500 must stop at min. A plain int sum would
    // overflow there, which is undefined in C++. The last two rows check ordinary sums, one
    // crossing zero from -1 to 2.
    const struct {
        const char* key;
        void (*add)(int);
        int stored, delta, expected;
    } cases[] = {
        {"escapeTimes", &PrefsManager::AddEscapeTimes, most, 1, most},
        {"numOfCoins", &PrefsManager::AddNumOfCoins, most - 10, 500, most},
        {"numOfCoins", &PrefsManager::AddNumOfCoins, least + 3, -500, least},
        {"numOfDiamonds", &PrefsManager::AddNumOfDiamonds, most, 2, most},
        {"numOfDiamonds", &PrefsManager::AddNumOfDiamonds, least, -1, least},
        {"currentFakeCareerLevel", &PrefsManager::AddCurrentFakeCareerLevel, most, 1, most},
        {"numOfTimesUserHasPlayed", &PrefsManager::AddNumOfTimesUserHasPlayed, most, 1, most},
        {"numOfCoins", &PrefsManager::AddNumOfCoins, 40, -15, 25},
        {"numOfDiamonds", &PrefsManager::AddNumOfDiamonds, -1, 3, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.stored << " + " << c.delta);
        Prefs::SetInt(c.key, c.stored);
        c.add(c.delta);
        EXPECT_EQ(Prefs::GetInt(c.key), c.expected);
    }
}

// These strings are the keys under which progress is saved, so a changed spelling would leave
// existing unlocks and upgrades unread. The two forms differ in their capital letter, and 12
// checks an index of two digits.
TEST(PrefsManager, PerBikeKeysSpellTheIndexInDecimal) {
    EXPECT_EQ(PrefsManager::UnlockKey(3), "bike_3");
    EXPECT_EQ(PrefsManager::UnlockKey(12), "bike_12");
    EXPECT_EQ(PrefsManager::UpgradeLevelKey(3), "Bike3_UpgradeLevel");
}

// A purchase flushes the coins first; the bike or upgrade bought with them must reach the file
// at once too, or a kill in between loses what was paid for.
TEST(PrefsManager, EverySetterReachesTheFileAtOnce) {
    engine::Harness h;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("lanesplit_prefs_flush_" + std::to_string(::getpid()));
    // Clears files left by an earlier process with the same id, so the store opens empty.
    std::filesystem::remove_all(dir);
    auto store = engine::PrefStore::Open(dir);
    // Prefs receives a raw pointer while this test keeps ownership, so the store has to outlive
    // its use there.
    Prefs::SetStore(store.get());

    // A raw set stays in the open transaction: the check below can tell the difference.
    Prefs::SetInt("probe", 1);
    // Shows that the flag does go up for an unflushed set; without this, the EXPECT_FALSE in the
    // loop could pass for a flag that never changes.
    EXPECT_TRUE(store->HasUnflushedSets());

    // The lambdas settle which overload is meant, as a name such as numOfCoins is a getter without
    // an argument and a setter with one. Having no captures, they convert to plain function
    // pointers.
    const struct {
        const char* name;
        void (*write)();
    } setters[] = {
        {"numOfCoins", [] { PrefsManager::numOfCoins(120); }},
        {"UnlockBike", [] { PrefsManager::UnlockBike(2); }},
        {"SetBikesCurrentUpgradeLevel", [] { PrefsManager::SetBikesCurrentUpgradeLevel(2, 4); }},
        {"adRevenue", [] { PrefsManager::adRevenue(0.25f); }},
        {"numOfTimesUserHasPlayed", [] { PrefsManager::numOfTimesUserHasPlayed(3); }},
    };
    for (const auto& setter : setters) {
        // The setter before this one has flushed the store, so the probe is set again to put a raw
        // write ahead of the setter under test.
        Prefs::SetInt("probe", 2);
        setter.write();
        EXPECT_FALSE(store->HasUnflushedSets()) << setter.name;
    }
    // Reads back two of the values through the getters, so a setter that flushed without storing
    // anything is noticed.
    EXPECT_TRUE(PrefsManager::GetIfBikeIsUnlocked(2));
    EXPECT_EQ(PrefsManager::GetBikesCurrentUpgradeLevel(2), 4);
    // Detached before the store is destroyed, or Prefs would keep a dangling pointer; the folder
    // goes last, once the store is closed.
    Prefs::SetStore(nullptr);
    store.reset();
    std::filesystem::remove_all(dir);
}

TEST(GameConstants, ResetAllClearsTheNavigationFlagsButNotThePause) {
    engine::Harness h;
    // Each flag starts as true, so the false values below can only come from ResetAll.
    GameConstants::isComingFromSplash = true;
    GameConstants::isOpenModeSelection = true;
    GameConstants::isComingToBikeSelectionFromModeSelection = true;
    GameConstants::isComingToModeSelectionFromBikeSelection = true;
    // Also set to true, since a pause flag left at false would look the same whether or not
    // ResetAll touched it.
    GameConstants::isGamePaused = true;
    GameConstants::ResetAll();
    EXPECT_FALSE(*GameConstants::isComingFromSplash);
    EXPECT_FALSE(*GameConstants::isOpenModeSelection);
    EXPECT_FALSE(*GameConstants::isComingToBikeSelectionFromModeSelection);
    EXPECT_FALSE(*GameConstants::isComingToModeSelectionFromBikeSelection);
    EXPECT_TRUE(*GameConstants::isGamePaused);
}

}  // namespace
}  // namespace game
