/*
 * Reads the tuning record from its asset and serves it from a process-wide cache. Load fills a
 * local record and hands it over only when the document has no errors. Instance caches a success
 * but not a failure, so its next call tries again. Get builds on Instance, remembers a failure and
 * returns the defaults from then on.
 */
#include "game/core/Krel_DunewickProperties.h"

#include <bit>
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
        // speeds in m/s no bike reaches, or rewards past a million coins, are typing slips
        const auto read = [&root](const char* field, int most, int& value) {
            // The member goes in as the fallback and comes out as the result, so the defaults are
            // written only in the class.
            value = root[field].AsIntIn(0, most, value);
        };
        read("_minimumSpeedForGainScore", 200, record._minimumSpeedForGainScore);
        read("_minimumSpeedForHighSpeed", 200, record._minimumSpeedForHighSpeed);
        read("_totalDistanceMoneyMP", 1'000'000, record._totalDistanceMoneyMP);
        read("_totalNearMissMoneyMP", 1'000'000, record._totalNearMissMoneyMP);
        read("_totalOverspeedMoneyMP", 1'000'000, record._totalOverspeedMoneyMP);
        read("_totalOppositeDirectionMP", 1'000'000, record._totalOppositeDirectionMP);
        record.gameplayClips = ReadNames(root["gameplayClips"]);
        record.nearMissAudioClip = root["nearMissAudioClip"].AsString("");
        record.hornClip = root["hornClip"].AsString("");
        record.trafficCarsLayer = root["trafficCarsLayer"].AsInt(record.trafficCarsLayer);
        // TrafficCarsLayerIndex can name only one layer, so a mask of 256 (one bit) passes while 0
        // and 6 (two bits) are refused. An absent field skips the test.
        if (doc.Ok() && root.Has("trafficCarsLayer") &&
            std::popcount(static_cast<unsigned>(record.trafficCarsLayer)) != 1)
            doc.AddError(root["trafficCarsLayer"], "must be the mask of exactly one layer");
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

const Krel_DunewickProperties& Krel_DunewickProperties::Get() {
    static const Krel_DunewickProperties defaults;
    static engine::StaticValue<bool> unloadable{false};
    // Without this flag, each call after a failure would load the asset and log the error again.
    if (!*unloadable) {
        if (const Krel_DunewickProperties* record = Instance()) return *record;
        unloadable = true;
    }
    return defaults;
}

// Counts the zeros below the lowest set bit: 256 gives 8. An empty mask needs its own case because
// countr_zero would return the full bit width, which is no bit's index.
int Krel_DunewickProperties::TrafficCarsLayerIndex() const {
    const auto mask = static_cast<unsigned>(trafficCarsLayer);
    return mask == 0 ? 0 : std::countr_zero(mask);
}

}  // namespace game
