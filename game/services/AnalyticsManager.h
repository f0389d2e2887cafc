#pragma once
// The analytics front the game's senders call: a design event goes to the general analytics
// service (through FirebaseCall, which drops it until that service is up) and to the
// game-analytics service, and is raised as a `design_event` game event for the trace. Lives in
// the splash scene's services object and survives scene changes; the first one made is the
// Instance. Without one a design event goes nowhere (SendDesignEvent).

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Statics.h"

namespace game {

class AnalyticsManager : public engine::Component {
  public:
    /// The first analytics front made, or nullptr when none is alive.
    static AnalyticsManager* Instance();

    /// Takes Instance when free, survives scene changes, initialises the game-analytics service.
    void OnCreate() override;

    void Send_DesignEvent_FB_GA(std::string_view designEvent);
    /// Send_DesignEvent_FB_GA on Instance when there is one; nothing without one.
    static void SendDesignEvent(std::string_view designEvent);
    /// An interstitial could not be shown: the game-analytics ad event, then the design events
    /// "Max_Interstitial_Failed" and whether the device had a network.
    void Send_InterstitialFailEvent();

  private:
    inline static engine::StaticValue<engine::Ref<AnalyticsManager>> instance{};
};

}  // namespace game
