#pragma once
// What the mediation network reports with an ad: its revenue and where it came from.

#include <string>

namespace engine {

struct MediationAdInfo {
    double revenue = 0;  ///< USD
    std::string networkName;
    std::string adUnitIdentifier;
    std::string placement;
    std::string adFormat;  ///< the network's own label: "BANNER", "INTER", "REWARDED", ...
};

}  // namespace engine
