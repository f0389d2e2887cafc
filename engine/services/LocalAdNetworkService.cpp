/*
 * Simulates an ad network with one LocalAdUnit per format, all drawing from one seeded generator.
 * Initialize must have finished before Load can succeed; Load then finds the unit by format and
 * id, and the unit answers later with an error or a fill, which is wrapped in a LocalNetworkAd.
 * Failures found at once also go through ServiceLatency, so callers get them by the same route as
 * late answers. Banners skip Load: their view gets the unit itself.
 */
#include "engine/services/LocalAdNetworkService.h"

#include "engine/services/LocalNetworkAd.h"
#include "engine/services/LocalNetworkBanner.h"
#include "engine/services/ServiceLatency.h"

namespace engine {

LocalAdNetworkService::LocalAdNetworkService(const ServiceSettings& s, CancellationToken t)
    : settings(s),
      token(t),
      random(s.secondNetworkSeed),
      interstitial(s.secondInterstitial, random, t),
      rewarded(s.secondRewarded, random, t),
      rewardedInterstitial(s.secondRewardedInterstitial, random, t),
      banner(s.secondBanner, random, t),
      rectBanner(s.secondRectBanner, random, t) {}

void LocalAdNetworkService::Initialize(std::function<void()> done) {
    // Set at the first call and never reset, so a later call is ignored and its callback is not
    // kept.
    if (starting) return;
    starting = true;
    ServiceLatency::After(settings.secondNetworkLatencyMs, token, [this, done = std::move(done)] {
        initialized = true;
        if (done) done();
    });
}

LocalAdUnit* LocalAdNetworkService::Unit(NetworkAdFormat format, const std::string& adUnitId) {
    LocalAdUnit* unit = format == NetworkAdFormat::Interstitial ? &interstitial
                        : format == NetworkAdFormat::Rewarded   ? &rewarded
                                                                : &rewardedInterstitial;
    // An empty id never matches, so a format whose setting is empty cannot be loaded.
    return !adUnitId.empty() && adUnitId == unit->Settings().adUnitId ? unit : nullptr;
}

void LocalAdNetworkService::Fail(const LoadDone& done, std::string error) {
    ServiceLatency::After(0, token, [done, error = std::move(error)] {
        if (done) done(nullptr, error);
    });
}

void LocalAdNetworkService::Load(NetworkAdFormat format, const std::string& adUnitId,
                                 LoadDone done) {
    LocalAdUnit* unit = Unit(format, adUnitId);
    if (!initialized || !unit) {
        Fail(done, initialized ? "The ad unit is not set up for this app."
                               : "The network has not been initialised.");
        return;
    }
    // a request made while one is loading is answered with the same fill, each with its own ad
    unit->Load(
        [this, unit, format, done](const std::string& error) {
            if (!error.empty()) {
                if (done) done(nullptr, error);
                return;
            }
            // Emptying the unit at once lets the next Load start; a unit that stayed ready would
            // refuse it and drop its callback.
            unit->Take();
            if (done)
                done(std::make_shared<LocalNetworkAd>(format, unit->Settings(), settings.adDisplay),
                     {});
        },
        true);
}

std::shared_ptr<NetworkBannerView> LocalAdNetworkService::CreateBannerView(
    const std::string& adUnitId, NetworkAdSize size, NetworkAdPosition position) {
    LocalAdUnit& unit = size == NetworkAdSize::MediumRectangle ? rectBanner : banner;
    // a unit that is not this app's never fills; the view says so when it loads
    const bool known = !adUnitId.empty() && adUnitId == unit.Settings().adUnitId;
    // The view gets a raw pointer to a member of this service, so it must not use it once the
    // service is gone.
    return std::make_shared<LocalNetworkBanner>(known ? &unit : nullptr, size, position);
}

void LocalAdNetworkService::OpenAdInspector(std::function<void(const std::string& error)> closed) {
    ServiceLatency::After(0, token, [this, closed = std::move(closed)] {
        if (closed) closed(initialized ? "" : "The network has not been initialised.");
    });
}

}  // namespace engine
