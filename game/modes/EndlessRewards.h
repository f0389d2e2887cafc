#pragma once
// What an endless run pays when it ends, as resources/endlessRewards.json authors it: coins per
// kilometre, per second at high speed, per second on the oncoming side, and per near miss, each
// applied to the run's own tallies (Krel_PlayerHandler). The values here are those the game falls
// back to when the asset cannot be read.

#include <string>
#include <string_view>

#include "game/modes/RewardLines.h"

namespace game {

class Krel_PlayerHandler;

/// The run's tallies that earn coins.
struct EndlessTallies {
    float distanceKm = 0;        ///< ridden since the race start
    float highSpeedSeconds = 0;  ///< at or above the high-speed threshold
    float oncomingSeconds = 0;   ///< on the oncoming side of two-way traffic
    int nearMisses = 0;

    static EndlessTallies Of(const Krel_PlayerHandler& player);
};

struct EndlessRewards {
    float coinsPerKilometre = 40;
    float coinsPerHighSpeedSecond = 1;
    float coinsPerOncomingSecond = 1.5f;
    float coinsPerNearMiss = 6;

    static constexpr std::string_view assetName = "endlessRewards";

    /// Each tally times its rate, rounded down; a negative or absurd tally pays nothing beyond
    /// a million coins a line.
    RewardLines Pay(const EndlessTallies& run) const;

    /// Reads the asset; false, with an error naming file and field, when it is malformed (a
    /// negative rate, or one above 10000 coins a unit).
    static bool Load(std::string_view name, EndlessRewards& out, std::string& error);
    /// The game's rates, loaded once; the fallback above (with a log line) when the asset is bad.
    static const EndlessRewards& Get();
};

}  // namespace game
