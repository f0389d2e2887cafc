/*
 * Runs one check per data asset in a fixed order and hands back the first error text, with an
 * empty string meaning success throughout. Most checks load a record through the asset's own
 * loader and drop it, so nothing read here reaches the game. Two go further: one looks up clip
 * names after loading, the other follows a name from the service settings to a second asset.
 */
#include "content/AssetCheck.h"

#include <fmt/format.h>

#include <functional>
#include <vector>

#include "content/audio/GameClips.h"
#include "content/audio/SoundLevels.h"
#include "content/bikes/BikeCatalog.h"
#include "content/traffic/TrafficVehicles.h"
#include "engine/services/LocalAnalyticsService.h"
#include "engine/services/ServiceSettings.h"
#include "engine/storage/Resources.h"
#include "game/core/CareerLevelCatalog.h"
#include "game/core/Krel_DunewickProperties.h"
#include "game/modes/EndlessRewards.h"
#include "game/modes/EndlessTimings.h"
#include "game/world/WeatherSettings.h"

namespace content {

namespace {

// Compares with the name of each GameClip below Count, so a clip added to the enum before Count is
// accepted without a change here. The match is exact, including case.
bool IsClipName(std::string_view name) {
    for (int i = 0; i < static_cast<int>(GameClip::Count); ++i)
        if (name == GameClips::Name(static_cast<GameClip>(i))) return true;
    return false;
}

// The tuning record names its clips; one the game has no sound for would play silence.
std::string CheckClips(const game::Krel_DunewickProperties& props) {
    const std::string file = engine::Resources::ShownName(game::Krel_DunewickProperties::assetName);
    const auto unknown = [&file](const std::string& field, const std::string& clip) {
        return fmt::format("{}: {}: \"{}\" is no clip of the game", file, field, clip);
    };
    for (size_t i = 0; i < props.gameplayClips.size(); ++i)
        if (!IsClipName(props.gameplayClips[i]))
            return unknown(fmt::format("gameplayClips[{}]", i), props.gameplayClips[i]);
    if (!IsClipName(props.nearMissAudioClip))
        return unknown("nearMissAudioClip", props.nearMissAudioClip);
    if (!IsClipName(props.hornClip)) return unknown("hornClip", props.hornClip);
    return {};
}

// Clip names are looked up only after a successful load, so a damaged file reports its own error
// and not a misleading clip name.
std::string CheckDunewick() {
    game::Krel_DunewickProperties props;
    std::string error;
    if (!game::Krel_DunewickProperties::Load(game::Krel_DunewickProperties::assetName, props,
                                             error))
        return error;
    return CheckClips(props);
}

// Fits any loader that takes a name, a record to fill and an error text, and returns true on
// success. Record must be named by the caller, as it can't be deduced.
template <typename Record, typename Loader>
std::string Loads(Loader load, std::string_view name) {
    Record record;
    std::string error;
    return load(name, record, error) ? std::string() : error;
}

std::string CheckServices() {
    std::string error;
    const auto settings = engine::ServiceSettings::Load({}, error);
    if (!settings) return error;
    // The values asset is named by the settings, so it can be read only once they have loaded.
    engine::LocalAnalyticsService::ValueMap values;
    return engine::LocalAnalyticsService::ReadServerValues(settings->remoteValuesAsset, values,
                                                           error)
               ? std::string()
               : error;
}

std::string CheckWeathers() {
    std::string error;
    // The result is ignored: the error text alone decides, and it stays empty on success.
    game::WeatherSettings::Load("weathers", error);
    return error;
}

}  // namespace

std::string AssetCheck::FirstError() {
    const std::vector<std::function<std::string()>> checks = {
        CheckDunewick,
        [] { return Loads<std::vector<BikeEntry>>(&BikeCatalog::Load, BikeCatalog::assetName); },
        CheckWeathers,
        [] { return Loads<TrafficTable>(&TrafficVehicles::Load, TrafficVehicles::assetName); },
        [] { return Loads<SoundLevels>(&SoundLevels::Load, SoundLevels::assetName); },
        [] {
            return Loads<game::EndlessTimings>(&game::EndlessTimings::Load,
                                               game::EndlessTimings::assetName);
        },
        [] {
            return Loads<game::EndlessRewards>(&game::EndlessRewards::Load,
                                               game::EndlessRewards::assetName);
        },
        [] {
            return Loads<std::vector<game::CareerLevel>>(&game::CareerLevelCatalog::Load,
                                                         game::CareerLevelCatalog::assetName);
        },
        CheckServices,
    };
    // Stops at the first failure, so later assets go unread until the earlier one is mended.
    for (const auto& check : checks)
        if (std::string error = check(); !error.empty()) return error;
    return {};
}

}  // namespace content
