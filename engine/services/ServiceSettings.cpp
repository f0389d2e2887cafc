/*
 * Fills a settings object by laying JSON documents over it, the services resource first and then
 * the overlays in order. Load starts from the defaults in the struct and runs Apply on one
 * document after another. The helpers take the current value as fallback, so a key that is absent
 * leaves its setting as the earlier layers made it. Bad values do not stop a pass: they are
 * recorded on the document, and Load checks that record after the pass and gives up the whole
 * result if it holds anything.
 */
#include "engine/services/ServiceSettings.h"

#include <array>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/storage/DataDocument.h"
#include "engine/storage/Resources.h"

namespace engine {
namespace {

// Used in both directions: Named and FetchOutcomeFromName go from text to value, Name from value
// to text. A new outcome needs a row here and a larger array size.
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
    // A missing node passes without an error, since sections are optional; a node of another kind
    // is reported once here and has no members to check.
    if (!node.IsObject()) {
        if (node.Exists()) doc.AddError(node, "expected an object");
        return;
    }
    for (const std::string& name : node.MemberNames()) {
        bool ok = false;
        for (std::string_view k : known) ok = ok || name == k;
        // Indexing by the unknown name gives the error its full path, such as
        // "mediation.banner.filRate".
        if (!ok) doc.AddError(node[name], "not a setting of this section");
    }
}

// An absent key gives back `current`. A value of the wrong kind has already been reported by
// AsInt, which then returns 0, so it passes the test here without a second error. For -5 the error
// is added here and `current` stays.
int Latency(DataDocument& doc, const DataNode& node, int current) {
    const int ms = node.AsInt(current);
    if (ms >= 0) return ms;
    doc.AddError(node, "expected a latency of 0 ms or more");
    return current;
}

// Maps a text value to its enum through a table of names, matching case exactly. A value that is
// not a string is reported by AsString and comes back empty; it then matches no name and adds a
// second error, but DataDocument::Error() shows the first, about the kind.
template <typename Enum, size_t N>
Enum Named(DataDocument& doc, const DataNode& node,
           const std::array<std::pair<Enum, std::string_view>, N>& names, Enum current) {
    if (!node.Exists()) return current;
    const std::string text = node.AsString({});
    for (const auto& [value, name] : names)
        if (text == name) return value;
    std::string choices;
    // Builds the list from the same table, so the message follows it: for the networks, "expected
    // one of machine, online, offline".
    for (const auto& entry : names)
        choices += (choices.empty() ? "" : ", ") + std::string(entry.second);
    doc.AddError(node, "expected one of " + choices);
    return current;
}

// Doubles are read whole: a revenue read through a float would report its rounding.
double Number(DataDocument& doc, const DataNode& node, double current, double least, double most,
              std::string_view what) {
    // Reads the raw JSON because the node's own number reads stop at float or int. Both bounds are
    // allowed: a fill rate of 1 is accepted, while 1.5 is reported and leaves `current` in place.
    const nlohmann::json* raw = node.Raw();
    if (!raw) return current;
    if (raw->is_number() && raw->get<double>() >= least && raw->get<double>() <= most)
        return raw->get<double>();
    doc.AddError(node, "expected " + std::string(what));
    return current;
}

// Changes one ad format in place. Fields that are not named keep their values, so an overlay of
// {"mediation": {"banner": {"fillRate": 0}}} stops the banner from filling and leaves its unit id,
// latency and revenue alone.
void ApplyFormat(DataDocument& doc, const DataNode& node, AdFormatSettings& format) {
    if (!node.Exists()) return;
    RejectUnknown(doc, node,
                  {"adUnitId", "fillRate", "latencyMs", "loadFailures", "displayFails", "revenue"});
    format.adUnitId = node["adUnitId"].AsString(format.adUnitId);
    format.fillRate = Number(doc, node["fillRate"], format.fillRate, 0, 1, "a share from 0 to 1");
    format.latencyMs = Latency(doc, node["latencyMs"], format.latencyMs);
    // Held in a local first, so that a negative count is reported without being stored.
    const int failures = node["loadFailures"].AsInt(format.loadFailures);
    if (failures < 0)
        doc.AddError(node["loadFailures"], "expected a count of 0 or more");
    else
        format.loadFailures = failures;
    format.displayFails = node["displayFails"].AsBool(format.displayFails);
    format.revenue = Number(doc, node["revenue"], format.revenue, 0, 1000, "USD from 0 to 1000");
}

// The seed travels through int, so accepted values run from 0 to INT_MAX. `current` must fit that
// range too, or it would turn negative in the cast and be reported although the key is absent.
uint32_t Seed(DataDocument& doc, const DataNode& node, uint32_t current) {
    const int seed = node.AsInt(static_cast<int>(current));
    if (seed >= 0) return static_cast<uint32_t>(seed);
    doc.AddError(node, "expected a seed of 0 or more");
    return current;
}

// The range check is done in double and the result narrowed afterwards; a `current` that came from
// a float returns unchanged.
float Seconds(DataDocument& doc, const DataNode& node, float current) {
    return static_cast<float>(Number(doc, node, current, 0, 600, "seconds from 0 to 600"));
}

}  // namespace

std::optional<FetchOutcome> ServiceSettings::FetchOutcomeFromName(std::string_view name) {
    for (const auto& [value, text] : kOutcomes)
        if (text == name) return value;
    return std::nullopt;
}

// An outcome without a row in the table gives "?", so callers get printable text for any value.
std::string_view ServiceSettings::Name(FetchOutcome outcome) {
    for (const auto& [value, text] : kOutcomes)
        if (value == outcome) return text;
    return "?";
}

// Walks the sections one by one and skips those that are absent. A document that failed to parse
// has no root value, so its nodes all read as missing: nothing changes, and its own load error is
// what Load finds. Names accepted by RejectUnknown and names read below must be kept in step, or a
// new setting is rejected as unknown.
void ServiceSettings::Apply(DataDocument& doc) {
    const DataNode root = doc.Root();
    RejectUnknown(doc, root,
                  {"analytics", "remoteConfig", "mediation", "secondNetwork", "adDisplay",
                   "gameAnalytics", "adRevenue", "attribution", "network", "privacyPolicyLink"});
    const DataNode analytics = root["analytics"];
    if (analytics.Exists()) {
        RejectUnknown(doc, analytics, {"dependencyStatus", "latencyMs"});
        const int status = analytics["dependencyStatus"].AsInt(dependencyStatus);
        // The range is checked before the member is written, so a status of 8 is reported and the
        // earlier one stays.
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
        RejectUnknown(doc, mediation,
                      {"sdkKey", "latencyMs", "gdprRegion", "consentFlowFails", "tablet",
                       "screenDpi", "seed", "interstitial", "rewarded", "appOpen", "banner"});
        mediationSdkKey = mediation["sdkKey"].AsString(mediationSdkKey);
        mediationLatencyMs = Latency(doc, mediation["latencyMs"], mediationLatencyMs);
        gdprRegion = mediation["gdprRegion"].AsBool(gdprRegion);
        consentFlowFails = mediation["consentFlowFails"].AsBool(consentFlowFails);
        tablet = mediation["tablet"].AsBool(tablet);
        screenDpi = static_cast<float>(Number(doc, mediation["screenDpi"], screenDpi, 0, 2000,
                                              "a density from 0 to 2000 dpi"));
        mediationSeed = Seed(doc, mediation["seed"], mediationSeed);
        ApplyFormat(doc, mediation["interstitial"], mediationInterstitial);
        ApplyFormat(doc, mediation["rewarded"], mediationRewarded);
        ApplyFormat(doc, mediation["appOpen"], mediationAppOpen);
        ApplyFormat(doc, mediation["banner"], mediationBanner);
    }
    const DataNode second = root["secondNetwork"];
    if (second.Exists()) {
        RejectUnknown(doc, second,
                      {"latencyMs", "seed", "interstitial", "rewarded", "rewardedInterstitial",
                       "banner", "rectBanner"});
        secondNetworkLatencyMs = Latency(doc, second["latencyMs"], secondNetworkLatencyMs);
        secondNetworkSeed = Seed(doc, second["seed"], secondNetworkSeed);
        ApplyFormat(doc, second["interstitial"], secondInterstitial);
        ApplyFormat(doc, second["rewarded"], secondRewarded);
        ApplyFormat(doc, second["rewardedInterstitial"], secondRewardedInterstitial);
        ApplyFormat(doc, second["banner"], secondBanner);
        ApplyFormat(doc, second["rectBanner"], secondRectBanner);
    }
    const DataNode display = root["adDisplay"];
    if (display.Exists()) {
        RejectUnknown(doc, display, {"closeAfterSeconds", "rewardedSeconds"});
        adDisplay.closeAfterSeconds =
            Seconds(doc, display["closeAfterSeconds"], adDisplay.closeAfterSeconds);
        adDisplay.rewardedSeconds =
            Seconds(doc, display["rewardedSeconds"], adDisplay.rewardedSeconds);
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
    // These two sit directly in the root object, not in a section; an absent key falls back to the
    // current value without a separate check.
    network = Named(doc, root["network"], kNetworks, network);
    privacyPolicyLink = root["privacyPolicyLink"].AsString(privacyPolicyLink);
}

// Later overlays win over earlier ones and over the file, field by field. The first document with
// an error ends the load: `error` gets that document's first message and the partly changed
// settings are discarded. On success `error` is not touched.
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
        // Empty text means there is no overlay of this kind; it is skipped before parsing, where
        // it would count as malformed JSON.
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
