#pragma once
// The game's preference keys and the flags that carry intent from one scene to the next. The flags
// live for the process and are never persisted.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Statics.h"

namespace game {

class GameConstants : public engine::Component {
  public:
    // ---- preference keys ----
    static constexpr std::string_view currentModeKey = "currentMode";
    static constexpr std::string_view selectedBikeKey = "selectedPlayerBike";
    static constexpr std::string_view trafficTypeKey = "trafficType";
    static constexpr std::string_view escapeTimesKey = "escapeTimes";
    static constexpr std::string_view numOfCoinsKey = "numOfCoins";
    static constexpr std::string_view numOfDiamondsKey = "numOfDiamonds";
    static constexpr std::string_view currentCareerLevelKey = "currentCareerLevel";
    static constexpr std::string_view currentFakeCareerLevelKey = "currentFakeCareerLevel";
    static constexpr std::string_view endlessHighScoreKey = "endlessHighscore";
    static constexpr std::string_view soundKey = "sound";
    static constexpr std::string_view musicKey = "music";
    /// The settings' control choice (a ControlChoice value; absent: automatic).
    static constexpr std::string_view controlChoiceKey = "controlChoice";
    static constexpr std::string_view removeAdsKey = "removeAds";
    static constexpr std::string_view adRevenueKey = "adRevenue";
    static constexpr std::string_view netPanelFetchedKey = "netPanelFetched";
    static constexpr std::string_view hasUserConsentKey = "hasUserConsent";
    static constexpr std::string_view numOfTimesUserHasPlayedKey = "numOfTimesUserHasPlayed";
    static constexpr std::string_view musicVolumeKey = "MusicVolume";
    static constexpr std::string_view bestScoreOneWayKey = "bestScoreOneWay";
    static constexpr std::string_view bestScoreTwoWayKey = "bestScoreTwoWay";

    // ---- cross-scene flags (false at process start) ----
    /// The scene change under way is the first one after the splash.
    inline static engine::StaticValue<bool> isComingFromSplash{false};
    /// The menu opens on mode selection instead of its main page.
    inline static engine::StaticValue<bool> isOpenModeSelection{false};
    /// The garage's back button returns to mode selection.
    inline static engine::StaticValue<bool> isComingToBikeSelectionFromModeSelection{false};
    /// Mode selection's back button reopens the garage.
    inline static engine::StaticValue<bool> isComingToModeSelectionFromBikeSelection{false};
    /// The settings panel has paused the gameplay.
    inline static engine::StaticValue<bool> isGamePaused{false};

    /// Clears the navigation flags; leaves isGamePaused alone.
    static void ResetAll();

    void OnCreate() override { ResetAll(); }
};

}  // namespace game
