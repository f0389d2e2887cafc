#pragma once
// The global tuning record, loaded once by name from the resources and cached.

#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace game {

class Krel_DunewickProperties {
  public:
    int _minimumSpeedForGainScore = 20;  ///< m/s (the bike's unit), for gaining score
    int _minimumSpeedForHighSpeed = 30;  ///< m/s, for the high-speed bonus
    int _totalDistanceMoneyMP = 360;
    int _totalNearMissMoneyMP = 30;
    int _totalOverspeedMoneyMP = 20;
    int _totalOppositeDirectionMP = 30;
    std::vector<std::string> gameplayClips;  ///< candidate gameplay soundtracks, by clip name
    std::string nearMissAudioClip;
    std::string hornClip;
    int trafficCarsLayer = 0;  ///< layer mask of the traffic cars

    /// Index of the traffic-car layer: the lowest set bit of the mask, 0 for an empty mask.
    int TrafficCarsLayerIndex() const;

    /// Name of the asset in the resources.
    static constexpr const char* assetName = "Krel_DunewickProperties";

    /// The cached record; loads the asset on first use. nullptr, with a log line naming the file
    /// and field, when the asset is missing or malformed.
    static const Krel_DunewickProperties* Instance();
    /// The cached record, or the defaults when the asset cannot be loaded (tried once, the
    /// error logged once): for the parts that read the tuning every frame.
    static const Krel_DunewickProperties& Get();
    /// Reads a record from the asset `name`; false, with the error in `error`, when it is bad.
    static bool Load(std::string_view name, Krel_DunewickProperties& out, std::string& error);
};

}  // namespace game
