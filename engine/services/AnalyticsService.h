#pragma once
// The general analytics and remote-configuration service: a dependency check, parameterless
// events, user properties and consent, and remote values with in-app defaults, a fetch and an
// activation. Every completion is called on the main thread, in the task stage of a frame.

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/services/RemoteValue.h"

namespace engine {

enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdaterequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};
std::string_view Name(DependencyStatus status);

enum class ConsentType { AnalyticsStorage, AdStorage, AdUserData, AdPersonalization };
enum class ConsentStatus { Granted = 0, Denied = 1 };
std::string_view Name(ConsentType type);
std::string_view Name(ConsentStatus status);

enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2 };
enum class FetchFailureReason { Invalid = 0, Throttled = 1, Error = 2 };

/// How the fetch's own task ended (a throttled or failed fetch faults it).
struct FetchTaskResult {
    bool cancelled = false;
    bool faulted = false;
    bool Completed() const { return !cancelled && !faulted; }
};

struct RemoteConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Success;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    int64_t throttledEndTimeMs = 0;  ///< ms since 1970: no fetch before then
    int64_t fetchTimeMs = 0;         ///< ms since 1970 of the last successful fetch
};

/// One parameter of an event: a name and a number or a text.
struct EventParameter {
    std::string_view name;
    std::variant<double, std::string_view> value;
};

class AnalyticsService {
  public:
    virtual ~AnalyticsService() = default;

    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
    /// An event without parameters.
    virtual void LogEvent(std::string_view name) = 0;
    /// An event with parameters, kept in the order given.
    virtual void LogEvent(std::string_view name, std::span<const EventParameter> parameters) = 0;
    virtual void SetConsent(const std::map<ConsentType, ConsentStatus>& consent) = 0;

    // ---- remote configuration ----
    virtual void SetDefaults(std::map<std::string, RemoteValue> defaults,
                             std::function<void()> done) = 0;
    /// Fetches the remote values; they apply only once activated.
    virtual void Fetch(std::function<void(FetchTaskResult)> done) = 0;
    virtual void Activate(std::function<void()> done) = 0;
    virtual RemoteConfigInfo Info() const = 0;
    /// The active value of `key`, else its default, else a value of source Static.
    virtual RemoteValue GetValue(std::string_view key) const = 0;
};

}  // namespace engine
