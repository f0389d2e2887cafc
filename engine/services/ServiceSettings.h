#pragma once
// How the local stand-ins for the outside services behave: latencies, the outcome of the remote
// fetch, the player's region, the network, and the keys and ids the real SDKs would take. Read
// from resources/services.json, then from an overlay (a scenario's "services" object, the
// window's --services file) that names only what it changes. Keys are settings: never logged.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DataDocument;

enum class FetchOutcome { Success, Throttled, Failed, Pending };
/// Where reachability comes from: the machine's interfaces, or a fixed answer.
enum class NetworkSource { Machine, Online, Offline };

/// One ad format of a simulated ad network: its unit id (a setting, never logged), how often a
/// load brings an ad, how long a load takes, the ways it fails, and what an impression pays.
struct AdFormatSettings {
    std::string adUnitId;
    double fillRate = 1.0;      ///< share of loads that bring an ad (the rest report no fill)
    int latencyMs = 500;        ///< ms of real time before a load reports
    int loadFailures = 0;       ///< the first this many loads fail with a network error
    bool displayFails = false;  ///< every show fails instead of putting the ad on screen
    double revenue = 0.001;     ///< USD an impression pays
};

/// How a full-screen ad of either network runs in the window.
struct AdDisplaySettings {
    float closeAfterSeconds = 5.0f;  ///< s of real time before an interstitial's close button
    float rewardedSeconds = 15.0f;   ///< s of real time a rewarded ad runs to earn its reward
};

struct ServiceSettings {
    // ---- general analytics and remote configuration ----
    /// What the dependency check reports: 0 available, 1 to 7 the reasons it is not.
    int dependencyStatus = 0;
    int dependencyLatencyMs = 50;  ///< ms of real time before the check reports
    /// The data asset under resources/ that holds the remote values.
    std::string remoteValuesAsset = "remote_config";
    FetchOutcome fetchOutcome = FetchOutcome::Success;
    int fetchLatencyMs = 300;    ///< ms before a fetch completes
    int throttleSeconds = 3600;  ///< how long a throttled fetch says to wait, s

    // ---- ad mediation ----
    int mediationLatencyMs = 400;   ///< ms before the SDK reports it is initialised
    bool gdprRegion = false;        ///< the player is in a region where the consent flow is due
    bool consentFlowFails = false;  ///< the consent flow ends with an error instead of asking
    bool tablet = false;            ///< the SDK judges the device a tablet (banner sizing)
    float screenDpi = 0;            ///< the screen density the platform reports; 0: unknown
    uint32_t mediationSeed = 1;     ///< seeds the fill draws of the mediation network
    AdFormatSettings mediationInterstitial, mediationRewarded, mediationAppOpen, mediationBanner;

    // ---- the second ad network ----
    int secondNetworkLatencyMs = 300;  ///< ms before the network reports it is initialised
    uint32_t secondNetworkSeed = 2;    ///< seeds its fill draws
    AdFormatSettings secondInterstitial, secondRewarded, secondRewardedInterstitial, secondBanner,
        secondRectBanner;

    AdDisplaySettings adDisplay;

    // ---- keys and ids ----
    std::string mediationSdkKey;
    std::string gameAnalyticsGameKey;
    std::string gameAnalyticsSecretKey;
    std::string adRevenueApiKey;
    std::string attributionAppToken;
    std::string adImpressionEventToken;

    // ---- the machine ----
    NetworkSource network = NetworkSource::Machine;
    std::string privacyPolicyLink = "https://lanesplit.invalid/privacy";

    /// JSON text naming only the keys it changes, and where it comes from (for messages).
    struct Overlay {
        std::string_view name;
        std::string_view text;
    };
    /// The file's settings with the overlays applied on top, in order. nullopt, with `error`
    /// naming the file and the field, on a malformed file or overlay.
    static std::optional<ServiceSettings> Load(std::initializer_list<Overlay> overlays,
                                               std::string& error);
    /// Applies the keys present in `doc` to these settings; unknown keys and bad values are
    /// errors on the document.
    void Apply(DataDocument& doc);

    static std::optional<FetchOutcome> FetchOutcomeFromName(std::string_view name);
    static std::string_view Name(FetchOutcome outcome);
};

}  // namespace engine
