#pragma once
// The career's levels as authored in resources/careerLevels.json, in the order they are played.
// A level is a distance ("distance": metres along z) or a run of checkpoints ("checkpoints": the
// last one at the distance), with its time budget, the seconds a checkpoint adds and the four
// reward lines of the results panel.

#include <string>
#include <string_view>
#include <vector>

#include "game/core/CareerLevel.h"

namespace game {

class CareerLevelCatalog {
  public:
    static constexpr std::string_view assetName = "careerLevels";

    /// Reads the asset; false, with an error naming file and field, when it is malformed: no
    /// levels, a distance or time budget of 0 or less, a checkpoint level without checkpoints,
    /// a negative bonus or reward, a kind other than "checkpoints" or "distance".
    static bool Load(std::string_view name, std::vector<CareerLevel>& out, std::string& error);
    /// The game's levels, loaded once per process start; empty (with a log line) when the asset
    /// is bad.
    static const std::vector<CareerLevel>& Levels();
};

}  // namespace game
