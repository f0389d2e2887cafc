/*
 * Records game-analytics events, but only after Initialize. Both event methods first ask Ready,
 * which turns early events away, so nothing reaches the store before the start.
 */
#include "engine/services/LocalGameAnalyticsService.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/AnalyticsStore.h"

namespace engine {
namespace {
constexpr const char* kService = "game_analytics";
}

void LocalGameAnalyticsService::Initialize() {
    initialized = true;
}

// The argument names the kind of event in the warning. Only the first early event is logged: if a
// design event and then an ad event come too soon, both are dropped and the log names the design
// event.
bool LocalGameAnalyticsService::Ready(std::string_view what) {
    if (initialized) return true;
    if (!warned)
        Log::Warning("services",
                     "A game-analytics {} came before the service was initialised; it is dropped "
                     "(initialise it when the analytics front is created).",
                     what);
    warned = true;
    return false;
}

void LocalGameAnalyticsService::NewDesignEvent(std::string_view eventName) {
    if (Ready("design event")) store.Record(kService, eventName);
}

void LocalGameAnalyticsService::NewAdEvent(GAAdAction action, GAAdType type,
                                           std::string_view sdkName, std::string_view placement) {
    if (!Ready("ad event")) return;
    const nlohmann::ordered_json params{{"action", Name(action)},
                                        {"adType", Name(type)},
                                        {"sdkName", sdkName},
                                        {"placement", placement}};
    store.Record(kService, "ad_event", params.dump());
}

}  // namespace engine
