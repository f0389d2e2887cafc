#include "game/core/Krel_DunewickProperties.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/storage/Resources.h"

namespace game {

namespace {

std::vector<std::string> ReadNames(const engine::DataNode& list) {
    std::vector<std::string> names;
    if (!list.Exists()) return names;
    for (size_t i = 0; i < list.Size(); ++i) names.push_back(list[i].AsString());
    return names;
}

}  // namespace

bool Krel_DunewickProperties::Load(std::string_view name, Krel_DunewickProperties& out,
                                   std::string& error) {
    engine::DataDocument doc = engine::Resources::Load(name);
    engine::DataNode root = doc.Root();
    Krel_DunewickProperties record;
    if (doc.Ok()) {
        record._minimumSpeedForGainScore = root["_minimumSpeedForGainScore"].AsInt(80);
        record._minimumSpeedForHighSpeed = root["_minimumSpeedForHighSpeed"].AsInt(100);
        record._totalDistanceMoneyMP = root["_totalDistanceMoneyMP"].AsInt(360);
        record._totalNearMissMoneyMP = root["_totalNearMissMoneyMP"].AsInt(30);
        record._totalOverspeedMoneyMP = root["_totalOverspeedMoneyMP"].AsInt(20);
        record._totalOppositeDirectionMP = root["_totalOppositeDirectionMP"].AsInt(30);
        record.gameplayClips = ReadNames(root["gameplayClips"]);
        record.nearMissAudioClip = root["nearMissAudioClip"].AsString("");
        record.hornClip = root["hornClip"].AsString("");
        record.trafficCarsLayer = root["trafficCarsLayer"].AsInt(0);
    }
    if (!doc.Ok()) {
        error = doc.Error();
        return false;
    }
    out = std::move(record);
    return true;
}

const Krel_DunewickProperties* Krel_DunewickProperties::Instance() {
    static engine::StaticValue<std::optional<Krel_DunewickProperties>> cached{};
    if (cached->has_value()) return &**cached;
    Krel_DunewickProperties record;
    std::string error;
    if (!Load(assetName, record, error)) {
        engine::Log::Error("core", "The tuning record could not be loaded: {}", error);
        return nullptr;
    }
    *cached = std::move(record);
    return &**cached;
}

}  // namespace game
