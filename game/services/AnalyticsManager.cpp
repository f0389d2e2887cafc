/*
 * Fans each design event out to FirebaseCall, the game-analytics service and the game's own event
 * stream. Static callers go through SendDesignEvent, which finds the shared instance, and the
 * interstitial failure report builds on the same sender.
 */
#include "game/services/AnalyticsManager.h"

#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "game/core/GameEvents.h"
#include "game/services/FirebaseCall.h"

namespace game {

AnalyticsManager* AnalyticsManager::Instance() {
    return instance->Get();
}

void AnalyticsManager::OnCreate() {
    // Only a free slot is taken, so a second manager made while the first is alive does not
    // replace it.
    if (!instance->Get()) instance = engine::Ref<AnalyticsManager>(this);
    GetWorld().KeepAcrossScenes(GetObject());
    engine::Services::Current().GameAnalytics().Initialize();
}

void AnalyticsManager::SendDesignEvent(std::string_view designEvent) {
    if (AnalyticsManager* analytics = Instance()) analytics->Send_DesignEvent_FB_GA(designEvent);
}

void AnalyticsManager::Send_DesignEvent_FB_GA(std::string_view designEvent) {
    // A missing FirebaseCall skips just this receiver; the other two still get the event.
    if (FirebaseCall* firebase = FirebaseCall::Instance()) firebase->Event(designEvent);
    engine::Services::Current().GameAnalytics().NewDesignEvent(designEvent);
    GameEvents::Raise("design_event", {{"event", designEvent}});
}

void AnalyticsManager::Send_InterstitialFailEvent() {
    engine::Services& services = engine::Services::Current();
    services.GameAnalytics().NewAdEvent(engine::GAAdAction::FailedShow,
                                        engine::GAAdType::Interstitial, "Max",
                                        "Interstitial_Failed");
    Send_DesignEvent_FB_GA("Max_Interstitial_Failed");
    Send_DesignEvent_FB_GA(services.Network().IsReachable()
                               ? "No_Interstitial_Avaliable_Internet"
                               : "No_Interstitial_Avaliable_No_Internet");
}

}  // namespace game
