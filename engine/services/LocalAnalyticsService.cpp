/*
 * Writes analytics calls to the store and plays a remote-configuration client against a local data
 * asset. Values move through three maps: SetDefaults fills defaults, a successful Fetch replaces
 * fetched, and Activate copies fetched into active. GetValue looks in active first and then in
 * defaults, so fetched values stay invisible until Activate. Answers come through ServiceLatency
 * with this service's token, and info keeps the state of the last fetch.
 */
#include "engine/services/LocalAnalyticsService.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/AnalyticsStore.h"
#include "engine/services/ServiceLatency.h"
#include "engine/storage/Resources.h"

namespace engine {
namespace {

constexpr const char* kService = "analytics";

int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Numbers are told apart by how the JSON is written: 5 gives an int64_t, 5.0 a double. Null,
// arrays and objects give nullopt, which ReadServerValues reports as an error.
std::optional<RemoteValue::Data> FromJson(const nlohmann::json& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_number_float()) return v.get<double>();
    if (v.is_string()) return v.get<std::string>();
    return std::nullopt;
}

}  // namespace

LocalAnalyticsService::LocalAnalyticsService(const ServiceSettings& s, AnalyticsStore& st,
                                             CancellationToken t)
    : settings(s), store(st), token(t) {}

void LocalAnalyticsService::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    // Read now, not when the answer is due, so a later change of the settings does not affect this
    // call.
    const auto status = static_cast<DependencyStatus>(settings.dependencyStatus);
    ServiceLatency::After(settings.dependencyLatencyMs, token,
                          [done = std::move(done), status] { done(status); });
}

void LocalAnalyticsService::SetAnalyticsCollectionEnabled(bool enabled) {
    collectionEnabled = enabled;
}

void LocalAnalyticsService::SetUserProperty(std::string_view name, std::string_view value) {
    if (!collectionEnabled) return;
    store.Record(kService, "user_property",
                 nlohmann::json{{"name", name}, {"value", value}}.dump());
}

void LocalAnalyticsService::LogEvent(std::string_view name) {
    if (collectionEnabled) store.Record(kService, name);
}

void LocalAnalyticsService::LogEvent(std::string_view name,
                                     std::span<const EventParameter> parameters) {
    if (!collectionEnabled) return;
    // Starts as an object so that an empty parameter list is stored as {} and not as null.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const EventParameter& p : parameters) {
        if (const double* number = std::get_if<double>(&p.value))
            params[std::string(p.name)] = *number;
        else
            params[std::string(p.name)] = std::get<std::string_view>(p.value);
    }
    store.Record(kService, name, params.dump());
}

// Recorded even while collection is off, unlike events and user properties.
void LocalAnalyticsService::SetConsent(const std::map<ConsentType, ConsentStatus>& consent) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [type, status] : consent) params[std::string(Name(type))] = Name(status);
    store.Record(kService, "set_consent", params.dump());
}

// ---- remote configuration ----

void LocalAnalyticsService::SetDefaults(std::map<std::string, RemoteValue> values,
                                        std::function<void()> done) {
    // The source is set to Default whatever the caller passed. Keys from earlier calls stay unless
    // they are given again.
    for (auto& [key, value] : values)
        defaults[key] = RemoteValue(value.Raw(), RemoteValueSource::Default);
    ServiceLatency::After(0, token, std::move(done));
}

void LocalAnalyticsService::Fetch(std::function<void(FetchTaskResult)> done) {
    ServiceLatency::After(settings.fetchLatencyMs, token,
                          [this, done = std::move(done)] { done(CompleteFetch()); });
}

// Runs when the latency is over, so the outcome that the settings hold at that moment counts.
FetchTaskResult LocalAnalyticsService::CompleteFetch() {
    FetchTaskResult task;
    // Clears the reason of an earlier failure; a successful or pending fetch leaves it so.
    info.lastFetchFailureReason = FetchFailureReason::Invalid;
    switch (settings.fetchOutcome) {
        case FetchOutcome::Success:
            // A Success setting still fails when the asset cannot be read; fetched then keeps what
            // it held.
            if (LoadServerValues(fetched)) {
                info.lastFetchStatus = LastFetchStatus::Success;
                info.fetchTimeMs = NowMs();
                break;
            }
            info.lastFetchStatus = LastFetchStatus::Failure;
            info.lastFetchFailureReason = FetchFailureReason::Error;
            task.faulted = true;
            break;
        case FetchOutcome::Throttled:
            info.lastFetchStatus = LastFetchStatus::Failure;
            info.lastFetchFailureReason = FetchFailureReason::Throttled;
            // With throttleSeconds 60 the end lies 60,000 ms from now; the product is computed in
            // 64 bits.
            info.throttledEndTimeMs = NowMs() + int64_t{settings.throttleSeconds} * 1000;
            task.faulted = true;
            break;
        case FetchOutcome::Failed:
            info.lastFetchStatus = LastFetchStatus::Failure;
            info.lastFetchFailureReason = FetchFailureReason::Error;
            task.faulted = true;
            break;
        case FetchOutcome::Pending:
            // The callback is still answered and faulted is not set here, so callers must read
            // lastFetchStatus to see that nothing arrived.
            info.lastFetchStatus = LastFetchStatus::Pending;
            break;
    }
    store.Record(kService, "remote_fetch",
                 nlohmann::json{{"outcome", ServiceSettings::Name(settings.fetchOutcome)}}.dump());
    return task;
}

bool LocalAnalyticsService::ReadServerValues(std::string_view name, ValueMap& values,
                                             std::string& error) {
    DataDocument doc = Resources::Load(name);
    const DataNode root = doc.Root();
    // Filled apart from the caller's map, which is replaced only when the whole document is good.
    ValueMap loaded;
    if (doc.Ok() && !root.IsObject()) doc.AddError(root, "expected an object of remote values");
    for (const std::string& key : doc.Ok() ? root.MemberNames() : std::vector<std::string>{}) {
        const auto data = FromJson(*root[key].Raw());
        if (!data) {
            doc.AddError(root[key], "expected a number, a boolean or a text");
            continue;
        }
        loaded[key] = RemoteValue(*data, RemoteValueSource::Remote);
    }
    if (!doc.Ok()) {
        error = doc.Error();
        return false;
    }
    values = std::move(loaded);
    return true;
}

bool LocalAnalyticsService::LoadServerValues(ValueMap& values) const {
    std::string error;
    if (ReadServerValues(settings.remoteValuesAsset, values, error)) return true;
    Log::Error("services", "The remote values cannot be served: {}", error);
    return false;
}

void LocalAnalyticsService::Activate(std::function<void()> done) {
    // Merged, not replaced: with active {a, b} and a fetch of {a}, b keeps its earlier value. A
    // second Activate without a new fetch changes nothing.
    for (auto& [key, value] : fetched) active[key] = value;
    fetched.clear();
    ServiceLatency::After(0, token, std::move(done));
}

RemoteConfigInfo LocalAnalyticsService::Info() const {
    return info;
}

RemoteValue LocalAnalyticsService::GetValue(std::string_view key) const {
    if (const auto it = active.find(key); it != active.end()) return it->second;
    if (const auto it = defaults.find(key); it != defaults.end()) return it->second;
    // An unknown key is no error: the caller gets a default-built RemoteValue.
    return {};
}

}  // namespace engine
