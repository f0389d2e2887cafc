#pragma once
// The endless mode's timings, as resources/endless.json authors them. The values here are those
// the game falls back to when the asset cannot be read.

#include <string>
#include <string_view>

namespace game {

struct EndlessTimings {
    int reviveOfferSeconds = 10;     ///< real s the revive offer stays open, at least 1
    int reviveResumeDelayMs = 2500;  ///< real ms from a revive to riding
    float countUpStartDelay = 2.0f;  ///< real s before the total counts up
    float countUpLineDelay = 1.0f;   ///< real s before each reward line counts up

    static constexpr std::string_view assetName = "endless";

    /// Reads the asset; false, with an error naming file and field, when it is malformed (an
    /// offer shorter than a second, a negative delay).
    static bool Load(std::string_view name, EndlessTimings& out, std::string& error);
    /// The game's timings, loaded once; the fallback above (with a log line) when the asset is
    /// bad.
    static const EndlessTimings& Get();
};

}  // namespace game
