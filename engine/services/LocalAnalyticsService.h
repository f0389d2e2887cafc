#pragma once
// The general analytics and remote-configuration service, run locally: events, properties and
// consent go to the analytics store; remote values come from a data asset (the "server"), with
// the fetch outcome and latency of the settings.

#include <map>
#include <string>

#include "engine/core/Task.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/ServiceSettings.h"

namespace engine {

class AnalyticsStore;

class LocalAnalyticsService : public AnalyticsService {
  public:
    LocalAnalyticsService(const ServiceSettings& settings, AnalyticsStore& store,
                          CancellationToken token);

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;
    void LogEvent(std::string_view name) override;
    void LogEvent(std::string_view name, std::span<const EventParameter> parameters) override;
    void SetConsent(const std::map<ConsentType, ConsentStatus>& consent) override;

    void SetDefaults(std::map<std::string, RemoteValue> defaults,
                     std::function<void()> done) override;
    void Fetch(std::function<void(FetchTaskResult)> done) override;
    void Activate(std::function<void()> done) override;
    RemoteConfigInfo Info() const override;
    RemoteValue GetValue(std::string_view key) const override;

    using ValueMap = std::map<std::string, RemoteValue, std::less<>>;
    /// Reads the server's values from the asset `name`; false, with `error` naming the file and
    /// the key, when it is no object of numbers, booleans and texts.
    static bool ReadServerValues(std::string_view name, ValueMap& values, std::string& error);

  private:
    /// Reads the "server's" values; false, with the file and field logged, when malformed.
    bool LoadServerValues(ValueMap& values) const;
    FetchTaskResult CompleteFetch();

    const ServiceSettings& settings;
    AnalyticsStore& store;
    CancellationToken token;
    bool collectionEnabled = true;
    ValueMap defaults;
    ValueMap fetched;
    ValueMap active;
    RemoteConfigInfo info;
};

}  // namespace engine
