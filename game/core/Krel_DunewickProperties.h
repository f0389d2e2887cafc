#pragma once
// The global tuning record, loaded once by name from the resources and cached.

#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace game {

class Krel_DunewickProperties {
  public:
    int _minimumSpeedForGainScore = 80;   ///< speed threshold for gaining score
    int _minimumSpeedForHighSpeed = 100;  ///< speed threshold of the high-speed bonus
    int _totalDistanceMoneyMP = 360;
    int _totalNearMissMoneyMP = 30;
    int _totalOverspeedMoneyMP = 20;
    int _totalOppositeDirectionMP = 30;
    std::vector<std::string> gameplayClips;  ///< candidate gameplay soundtracks, by clip name
    std::string nearMissAudioClip;
    std::string hornClip;
    int trafficCarsLayer = 0;  ///< layer mask of the traffic cars

    /// Name of the asset in the resources.
    static constexpr const char* assetName = "Krel_DunewickProperties";

    /// The cached record; loads the asset on first use. nullptr, with a log line naming the file
    /// and field, when the asset is missing or malformed.
    static const Krel_DunewickProperties* Instance();
    /// Reads a record from the asset `name`; false, with the error in `error`, when it is bad.
    static bool Load(std::string_view name, Krel_DunewickProperties& out, std::string& error);
};

}  // namespace game
