/*
 * Turns the tallies of a finished run into coins and reads the rates for it from an asset. Of
 * copies the tallies out of the player, and Pay multiplies each by its rate through one shared
 * helper that bounds the result. Load checks the rates, and Get keeps one loaded set for the whole
 * program.
 */
#include "game/modes/EndlessRewards.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/storage/Resources.h"
#include "game/traffic/Krel_PlayerHandler.h"

namespace game {

namespace {

constexpr float maxRate = 10000;
constexpr double maxLine = 1'000'000;

// A tally of 12.34 at rate 40 gives 493.6 and pays 493. NaN and infinity are turned away first and
// the clamp comes before the cast, because converting a value that int cannot hold is undefined.
int Coins(double tally, float rate) {
    if (!std::isfinite(tally)) return 0;
    return static_cast<int>(std::clamp(std::trunc(tally * rate), 0.0, maxLine));
}

}  // namespace

EndlessTallies EndlessTallies::Of(const Krel_PlayerHandler& player) {
    return {.distanceKm = player.distance,
            .highSpeedSeconds = player.highSpeedTotal,
            .oncomingSeconds = player.opposideDirectionTotal,
            .nearMisses = player.nearMisses};
}

RewardLines EndlessRewards::Pay(const EndlessTallies& run) const {
    return {.distanceReward = Coins(run.distanceKm, coinsPerKilometre),
            .speedingReward = Coins(run.highSpeedSeconds, coinsPerHighSpeedSecond),
            .retrogradeReward = Coins(run.oncomingSeconds, coinsPerOncomingSecond),
            .overtakeReward = Coins(run.nearMisses, coinsPerNearMiss)};
}

bool EndlessRewards::Load(std::string_view name, EndlessRewards& out, std::string& error) {
    engine::DataDocument doc = engine::Resources::Load(name);
    engine::DataNode root = doc.Root();
    EndlessRewards r;
    if (doc.Ok()) {
        r.coinsPerKilometre = root["coinsPerKilometre"].AsFloatIn(0, maxRate);
        r.coinsPerHighSpeedSecond = root["coinsPerHighSpeedSecond"].AsFloatIn(0, maxRate);
        r.coinsPerOncomingSecond = root["coinsPerOncomingSecond"].AsFloatIn(0, maxRate);
        r.coinsPerNearMiss = root["coinsPerNearMiss"].AsFloatIn(0, maxRate);
    }
    // Asked again because a field read can fail too: a rate of -1 lies outside 0 to maxRate. Only
    // a complete set reaches out.
    if (!doc.Ok()) {
        error = doc.Error();
        return false;
    }
    out = r;
    return true;
}

const EndlessRewards& EndlessRewards::Get() {
    // Initialised on the first call and kept, so later changes to the asset have no effect. After
    // a failed Load, loaded still holds its member defaults.
    static const EndlessRewards rewards = [] {
        EndlessRewards loaded;
        std::string error;
        if (!Load(assetName, loaded, error))
            engine::Log::Error("modes",
                               "The endless mode's reward rates could not be loaded, so the "
                               "built-in ones apply: {}",
                               error);
        return loaded;
    }();
    return rewards;
}

}  // namespace game
