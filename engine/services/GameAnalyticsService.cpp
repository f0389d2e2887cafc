/*
 * Turns the two ad enums into fixed texts, which LocalGameAnalyticsService writes into its
 * ad-event records. The views point at string literals, so callers may keep them. Neither switch
 * has a default, which lets the compiler warn when a new enumerator lacks a case.
 */
#include "engine/services/GameAnalyticsService.h"

namespace engine {

std::string_view Name(GAAdAction action) {
    switch (action) {
        case GAAdAction::Clicked:
            return "Clicked";
        case GAAdAction::Show:
            return "Show";
        case GAAdAction::FailedShow:
            return "FailedShow";
        case GAAdAction::RewardReceived:
            return "RewardReceived";
        case GAAdAction::Request:
            return "Request";
        case GAAdAction::Loaded:
            return "Loaded";
    }
    // Reached by a value cast from outside the enumerators, such as 0.
    return "?";
}

std::string_view Name(GAAdType type) {
    switch (type) {
        case GAAdType::Video:
            return "Video";
        case GAAdType::RewardedVideo:
            return "RewardedVideo";
        case GAAdType::Playable:
            return "Playable";
        case GAAdType::Interstitial:
            return "Interstitial";
        case GAAdType::OfferWall:
            return "OfferWall";
        case GAAdType::Banner:
            return "Banner";
    }
    return "?";
}

}  // namespace engine
