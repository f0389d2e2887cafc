#pragma once
// Typed access to the game's own preferences. Each key has a getter (no argument) and a setter
// (the value) under the same name; every setter writes and flushes at once, so currency and
// progress are never lost to a kill. Placed in the first scene: its creation writes the
// first-start defaults.

#include <string>

#include "engine/core/Component.h"

namespace game {

class PrefsManager : public engine::Component {
  public:
    static int currentMode();
    static void currentMode(int value);
    static int selectedBike();
    static void selectedBike(int value);
    static int trafficType();
    static void trafficType(int value);
    static int escapeTimes();
    static void escapeTimes(int value);
    static int numOfCoins();
    static void numOfCoins(int value);
    static int numOfDiamonds();
    static void numOfDiamonds(int value);
    static int currentCareerLevel();
    static void currentCareerLevel(int value);
    static int currentFakeCareerLevel();
    static void currentFakeCareerLevel(int value);
    static int endlessHighScore();
    static void endlessHighScore(int value);
    /// 1 = sound effects on (read default 1).
    static int sound();
    static void sound(int value);
    /// 1 = music on (read default 1).
    static int music();
    static void music(int value);
    /// The settings' control choice, a ControlChoice value as stored (read default 0, automatic).
    static int controlChoice();
    static void controlChoice(int value);
    /// 1 suppresses forced ads; nothing in the game writes it.
    static int removeAds();
    static void removeAds(int value);
    static float adRevenue();
    static void adRevenue(float value);
    /// Remote switch for the no-internet panel (read default 1).
    static int lastNetPanelFetchedValue();
    static void lastNetPanelFetchedValue(int value);
    static int hasUserConsent();
    static void hasUserConsent(int value);
    static int numOfTimesUserHasPlayed();
    static void numOfTimesUserHasPlayed(int value);

    /// Counters move by a delta (negative to spend) and stay at the ends of an int.
    static void AddEscapeTimes(int delta);
    static void AddNumOfCoins(int delta);
    static void AddNumOfDiamonds(int delta);
    static void AddCurrentFakeCareerLevel(int delta);
    static void AddNumOfTimesUserHasPlayed(int delta);

    /// "bike_<index>": the bike is owned only when it holds exactly 1.
    static bool GetIfBikeIsUnlocked(int bikeIndex);
    /// Writes and flushes: the coins paid for the bike are flushed before this is called.
    static void UnlockBike(int bikeIndex);
    /// "Bike<index>_UpgradeLevel", 0 when absent.
    static int GetBikesCurrentUpgradeLevel(int bikeIndex);
    /// Writes and flushes, like UnlockBike.
    static void SetBikesCurrentUpgradeLevel(int bikeIndex, int upgradeLevel);

    static std::string UnlockKey(int bikeIndex);
    static std::string UpgradeLevelKey(int bikeIndex);

    /// Writes every absent first-start key through its setter; always re-owns bike 0.
    static void MakePrefs();
    /// Writes 1 under bike 0's unlock key.
    static void InitBikes();

    void OnCreate() override { MakePrefs(); }
};

}  // namespace game
