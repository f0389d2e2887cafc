/*
 * Turns the authored level list into checked CareerLevel records and keeps them for later calls.
 * Levels runs Load on first use; Load passes each entry through ReadLevel and then Check. Problems
 * are gathered in the one DataDocument, and its error state ends the loop and decides the result.
 */
#include "game/core/CareerLevelCatalog.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/storage/Resources.h"

namespace game {

namespace {

// Only a string that names neither kind is reported here; a value that is not a string leaves the
// level at its default kind, checkpoints.
void ReadKind(engine::DataDocument& doc, const engine::DataNode& node, CareerLevel& level) {
    const std::string kind = node.AsString();
    if (kind == "checkpoints") {
        level.careerLevelType = CareerLevelType::checkpoints;
    } else if (kind == "distance") {
        level.careerLevelType = CareerLevelType::distance;
    } else if (node.IsString()) {
        doc.AddError(node, "must be \"checkpoints\" or \"distance\", not \"" + kind + "\"");
    }
}

// An hour-long clock, a checkpoint every metre of a long road or a million-coin reward is a slip
// of the keyboard; the sum of four rewards stays far inside an int.
constexpr float kLongestSeconds = 3600;
constexpr int kMostCheckpoints = 1000;
constexpr int kMostReward = 1'000'000;

CareerLevel ReadLevel(engine::DataDocument& doc, const engine::DataNode& n) {
    CareerLevel l;
    l.distance = n["distance"].AsFloatIn(0, 1'000'000);
    l.levelStartingTime = n["levelStartingTime"].AsFloatIn(0, kLongestSeconds, l.levelStartingTime);
    l.numOfCheckpoints = n["numOfCheckpoints"].AsIntIn(0, kMostCheckpoints, 0);
    l.checkpointAdditionalTime =
        n["checkpointAdditionalTime"].AsIntIn(0, static_cast<int>(kLongestSeconds), 0);
    l.speedingReward = n["speedingReward"].AsIntIn(0, kMostReward, 0);
    l.retrogradeReward = n["retrogradeReward"].AsIntIn(0, kMostReward, 0);
    l.overtakeReward = n["overtakeReward"].AsIntIn(0, kMostReward, 0);
    l.distanceReward = n["distanceReward"].AsIntIn(0, kMostReward, 0);
    ReadKind(doc, n["careerLevelType"], l);
    return l;
}

// The ranges in ReadLevel let 0 through, so the zeros that make a level unplayable are refused
// here. A distance level may keep 0 checkpoints.
void Check(engine::DataDocument& doc, const engine::DataNode& n, const CareerLevel& l) {
    // progress is z over the distance, so a level must have somewhere to go
    if (l.distance <= 0) doc.AddError(n["distance"], "must be above 0");
    if (l.levelStartingTime <= 0) doc.AddError(n["levelStartingTime"], "must be above 0");
    if (l.careerLevelType == CareerLevelType::checkpoints && l.numOfCheckpoints < 1)
        doc.AddError(n["numOfCheckpoints"], "a checkpoint level needs at least 1");
}

}  // namespace

bool CareerLevelCatalog::Load(std::string_view name, std::vector<CareerLevel>& out,
                              std::string& error) {
    engine::DataDocument doc = engine::Resources::Load(name);
    engine::DataNode list = doc.Root()["levels"];
    if (doc.Ok() && list.Size() == 0) doc.AddError(list, "lists no levels");
    // Entries gather in a local list, so a failure at a later entry leaves the caller's list as it
    // was.
    std::vector<CareerLevel> levels;
    for (size_t i = 0; doc.Ok() && i < list.Size(); ++i) {
        const engine::DataNode n = list[i];
        CareerLevel level = ReadLevel(doc, n);
        // Checked only after a clean read, so that a field that failed to read is not judged a
        // second time by its fallback value.
        if (doc.Ok()) Check(doc, n, level);
        levels.push_back(level);
    }
    if (!doc.Ok()) {
        error = doc.Error();
        return false;
    }
    out = std::move(levels);
    return true;
}

const std::vector<CareerLevel>& CareerLevelCatalog::Levels() {
    static engine::StaticValue<std::optional<std::vector<CareerLevel>>> cached{};
    // An empty optional means not tried yet, while an empty vector inside it means tried and
    // failed. The failed result is cached as well, so a bad asset is not read and logged again on
    // each call.
    if (cached->has_value()) return **cached;
    std::vector<CareerLevel> levels;
    std::string error;
    if (!Load(assetName, levels, error))
        engine::Log::Error("core", "The career levels could not be loaded: {}", error);
    *cached = std::move(levels);
    return **cached;
}

}  // namespace game
