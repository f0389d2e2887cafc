#pragma once
// The game-analytics service: design events by name and ad events.

#include <string_view>

namespace engine {

enum class GAAdAction {
    Clicked = 1,
    Show = 2,
    FailedShow = 3,
    RewardReceived = 4,
    Request = 5,
    Loaded = 6
};
enum class GAAdType {
    Video = 1,
    RewardedVideo = 2,
    Playable = 3,
    Interstitial = 4,
    OfferWall = 5,
    Banner = 6
};
std::string_view Name(GAAdAction action);
std::string_view Name(GAAdType type);

class GameAnalyticsService {
  public:
    virtual ~GameAnalyticsService() = default;
    /// Starts the service with its keys; events before it are dropped with a warning.
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    virtual void NewDesignEvent(std::string_view eventName) = 0;
    virtual void NewAdEvent(GAAdAction action, GAAdType type, std::string_view sdkName,
                            std::string_view placement) = 0;
};

}  // namespace engine
