#include "engine/services/ServiceSettings.h"

#include <array>
#include <initializer_list>
#include <utility>

#include "engine/storage/DataDocument.h"
#include "engine/storage/Resources.h"

namespace engine {
namespace {

constexpr std::array<std::pair<FetchOutcome, std::string_view>, 4> kOutcomes{{
    {FetchOutcome::Success, "success"},
    {FetchOutcome::Throttled, "throttled"},
    {FetchOutcome::Failed, "failed"},
    {FetchOutcome::Pending, "pending"},
}};

constexpr std::array<std::pair<NetworkSource, std::string_view>, 3> kNetworks{{
    {NetworkSource::Machine, "machine"},
    {NetworkSource::Online, "online"},
    {NetworkSource::Offline, "offline"},
}};

// A misspelt key would otherwise be ignored without a word.
void RejectUnknown(DataDocument& doc, const DataNode& node,
                   std::initializer_list<std::string_view> known) {
    if (!node.IsObject()) {
        if (node.Exists()) doc.AddError(node, "expected an object");
        return;
    }
    for (const std::string& name : node.MemberNames()) {
        bool ok = false;
        for (std::string_view k : known) ok = ok || name == k;
        if (!ok) doc.AddError(node[name], "not a setting of this section");
    }
}

int Latency(DataDocument& doc, const DataNode& node, int current) {
    const int ms = node.AsInt(current);
    if (ms >= 0) return ms;
    doc.AddError(node, "expected a latency of 0 ms or more");
    return current;
}

template <typename Enum, size_t N>
Enum Named(DataDocument& doc, const DataNode& node,
           const std::array<std::pair<Enum, std::string_view>, N>& names, Enum current) {
    if (!node.Exists()) return current;
    const std::string text = node.AsString({});
    for (const auto& [value, name] : names)
        if (text == name) return value;
    std::string choices;
    for (const auto& entry : names)
        choices += (choices.empty() ? "" : ", ") + std::string(entry.second);
    doc.AddError(node, "expected one of " + choices);
    return current;
}

}  // namespace

std::optional<FetchOutcome> ServiceSettings::FetchOutcomeFromName(std::string_view name) {
    for (const auto& [value, text] : kOutcomes)
        if (text == name) return value;
    return std::nullopt;
}

std::string_view ServiceSettings::Name(FetchOutcome outcome) {
    for (const auto& [value, text] : kOutcomes)
        if (value == outcome) return text;
    return "?";
}

void ServiceSettings::Apply(DataDocument& doc) {
    const DataNode root = doc.Root();
    RejectUnknown(doc, root,
                  {"analytics", "remoteConfig", "mediation", "gameAnalytics", "adRevenue",
                   "attribution", "network", "privacyPolicyLink"});
    const DataNode analytics = root["analytics"];
    if (analytics.Exists()) {
        RejectUnknown(doc, analytics, {"dependencyStatus", "latencyMs"});
        const int status = analytics["dependencyStatus"].AsInt(dependencyStatus);
        if (status < 0 || status > 7)
            doc.AddError(analytics["dependencyStatus"], "expected a status from 0 to 7");
        else
            dependencyStatus = status;
        dependencyLatencyMs = Latency(doc, analytics["latencyMs"], dependencyLatencyMs);
    }
    const DataNode remote = root["remoteConfig"];
    if (remote.Exists()) {
        RejectUnknown(doc, remote, {"asset", "outcome", "latencyMs", "throttleSeconds"});
        remoteValuesAsset = remote["asset"].AsString(remoteValuesAsset);
        fetchOutcome = Named(doc, remote["outcome"], kOutcomes, fetchOutcome);
        fetchLatencyMs = Latency(doc, remote["latencyMs"], fetchLatencyMs);
        throttleSeconds = remote["throttleSeconds"].AsInt(throttleSeconds);
    }
    const DataNode mediation = root["mediation"];
    if (mediation.Exists()) {
        RejectUnknown(doc, mediation, {"sdkKey", "latencyMs", "gdprRegion", "consentFlowFails"});
        mediationSdkKey = mediation["sdkKey"].AsString(mediationSdkKey);
        mediationLatencyMs = Latency(doc, mediation["latencyMs"], mediationLatencyMs);
        gdprRegion = mediation["gdprRegion"].AsBool(gdprRegion);
        consentFlowFails = mediation["consentFlowFails"].AsBool(consentFlowFails);
    }
    const DataNode game = root["gameAnalytics"];
    if (game.Exists()) {
        RejectUnknown(doc, game, {"gameKey", "secretKey"});
        gameAnalyticsGameKey = game["gameKey"].AsString(gameAnalyticsGameKey);
        gameAnalyticsSecretKey = game["secretKey"].AsString(gameAnalyticsSecretKey);
    }
    const DataNode revenue = root["adRevenue"];
    if (revenue.Exists()) {
        RejectUnknown(doc, revenue, {"apiKey"});
        adRevenueApiKey = revenue["apiKey"].AsString(adRevenueApiKey);
    }
    const DataNode attribution = root["attribution"];
    if (attribution.Exists()) {
        RejectUnknown(doc, attribution, {"appToken", "adImpressionEventToken"});
        attributionAppToken = attribution["appToken"].AsString(attributionAppToken);
        adImpressionEventToken =
            attribution["adImpressionEventToken"].AsString(adImpressionEventToken);
    }
    network = Named(doc, root["network"], kNetworks, network);
    privacyPolicyLink = root["privacyPolicyLink"].AsString(privacyPolicyLink);
}

std::optional<ServiceSettings> ServiceSettings::Load(std::initializer_list<Overlay> overlays,
                                                     std::string& error) {
    ServiceSettings settings;
    DataDocument file = Resources::Load("services");
    settings.Apply(file);
    if (!file.Ok()) {
        error = file.Error();
        return std::nullopt;
    }
    for (const Overlay& overlay : overlays) {
        if (overlay.text.empty()) continue;
        DataDocument extra = DataDocument::Parse(std::string(overlay.name), overlay.text);
        settings.Apply(extra);
        if (!extra.Ok()) {
            error = extra.Error();
            return std::nullopt;
        }
    }
    return settings;
}

}  // namespace engine
