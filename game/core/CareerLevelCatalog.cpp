#include "game/core/CareerLevelCatalog.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/storage/Resources.h"

namespace game {

namespace {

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

CareerLevel ReadLevel(engine::DataDocument& doc, const engine::DataNode& n) {
    CareerLevel l;
    l.distance = n["distance"].AsFloatIn(0, 1'000'000);
    l.levelStartingTime = n["levelStartingTime"].AsFloat(l.levelStartingTime);
    l.numOfCheckpoints = n["numOfCheckpoints"].AsInt(0);
    l.checkpointAdditionalTime = n["checkpointAdditionalTime"].AsInt(0);
    l.speedingReward = n["speedingReward"].AsInt(0);
    l.retrogradeReward = n["retrogradeReward"].AsInt(0);
    l.overtakeReward = n["overtakeReward"].AsInt(0);
    l.distanceReward = n["distanceReward"].AsInt(0);
    ReadKind(doc, n["careerLevelType"], l);
    return l;
}

void Check(engine::DataDocument& doc, const engine::DataNode& n, const CareerLevel& l) {
    // progress is z over the distance, so a level must have somewhere to go
    if (l.distance <= 0) doc.AddError(n["distance"], "must be above 0");
    if (l.levelStartingTime <= 0) doc.AddError(n["levelStartingTime"], "must be above 0");
    if (l.careerLevelType == CareerLevelType::checkpoints && l.numOfCheckpoints < 1)
        doc.AddError(n["numOfCheckpoints"], "a checkpoint level needs at least 1");
    if (l.numOfCheckpoints < 0) doc.AddError(n["numOfCheckpoints"], "must not be negative");
    if (l.checkpointAdditionalTime < 0)
        doc.AddError(n["checkpointAdditionalTime"], "must not be negative");
    const struct {
        const char* field;
        int value;
    } rewards[] = {{"speedingReward", l.speedingReward},
                   {"retrogradeReward", l.retrogradeReward},
                   {"overtakeReward", l.overtakeReward},
                   {"distanceReward", l.distanceReward}};
    for (const auto& r : rewards)
        if (r.value < 0) doc.AddError(n[r.field], "must not be negative");
}

}  // namespace

bool CareerLevelCatalog::Load(std::string_view name, std::vector<CareerLevel>& out,
                              std::string& error) {
    engine::DataDocument doc = engine::Resources::Load(name);
    engine::DataNode list = doc.Root()["levels"];
    if (doc.Ok() && list.Size() == 0) doc.AddError(list, "lists no levels");
    std::vector<CareerLevel> levels;
    for (size_t i = 0; doc.Ok() && i < list.Size(); ++i) {
        const engine::DataNode n = list[i];
        CareerLevel level = ReadLevel(doc, n);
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
    if (cached->has_value()) return **cached;
    std::vector<CareerLevel> levels;
    std::string error;
    if (!Load(assetName, levels, error))
        engine::Log::Error("core", "The career levels could not be loaded: {}", error);
    *cached = std::move(levels);
    return **cached;
}

}  // namespace game
