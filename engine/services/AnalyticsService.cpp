/*
 * Gives names to the dependency and consent values; the returned views point at string literals
 * and stay valid.
 */
#include "engine/services/AnalyticsService.h"

#include <array>

namespace engine {

std::string_view Name(DependencyStatus status) {
    // Indexed by the enum's numeric value, so the order must follow DependencyStatus: 3 gives
    // "UnavailableMissing".
    static constexpr std::array<std::string_view, 8> names{
        "Available",           "UnavailableDisabled",   "UnavailableInvalid",
        "UnavailableMissing",  "UnavailablePermission", "UnavailableUpdaterequired",
        "UnavailableUpdating", "UnavailableOther"};
    // A negative status wraps to a huge index and so takes the fallback too.
    const auto i = static_cast<size_t>(status);
    return i < names.size() ? names[i] : "UnavailableOther";
}

std::string_view Name(ConsentType type) {
    switch (type) {
        case ConsentType::AnalyticsStorage:
            return "AnalyticsStorage";
        case ConsentType::AdStorage:
            return "AdStorage";
        case ConsentType::AdUserData:
            return "AdUserData";
        case ConsentType::AdPersonalization:
            return "AdPersonalization";
    }
    return "?";
}

// Any value other than Granted reads as "Denied".
std::string_view Name(ConsentStatus status) {
    return status == ConsentStatus::Granted ? "Granted" : "Denied";
}

}  // namespace engine
