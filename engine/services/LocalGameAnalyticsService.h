#pragma once
// The game-analytics service, run locally: design and ad events go to the analytics store.

#include "engine/services/GameAnalyticsService.h"

namespace engine {

class AnalyticsStore;

class LocalGameAnalyticsService : public GameAnalyticsService {
  public:
    explicit LocalGameAnalyticsService(AnalyticsStore& store) : store(store) {}

    void Initialize() override;
    bool IsInitialized() const override { return initialized; }
    void NewDesignEvent(std::string_view eventName) override;
    void NewAdEvent(GAAdAction action, GAAdType type, std::string_view sdkName,
                    std::string_view placement) override;

  private:
    bool Ready(std::string_view what);

    AnalyticsStore& store;
    bool initialized = false;
    bool warned = false;
};

}  // namespace engine
