/*
 * Turns the ad types into fixed names whose text lives for the whole program, so the returned
 * views never dangle.
 */
#include "engine/services/AdRevenueService.h"

namespace engine {

std::string_view Name(AdRevenueType type) {
    switch (type) {
        case AdRevenueType::Native:
            return "Native";
        case AdRevenueType::Banner:
            return "Banner";
        case AdRevenueType::Rewarded:
            return "Rewarded";
        case AdRevenueType::Interstitial:
            return "Interstitial";
        case AdRevenueType::Mrec:
            return "Mrec";
        case AdRevenueType::AppOpen:
            return "AppOpen";
        case AdRevenueType::Other:
            return "Other";
    }
    // Reached only by a value outside the enumerators, such as 7 cast to the type.
    return "Other";
}

}  // namespace engine
