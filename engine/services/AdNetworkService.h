#pragma once
// The second ad network's SDK: initialisation, one load per call of a full-screen format by ad
// unit (the answer is an ad object or an error), banner views, and the ad inspector. Every
// answer and ad event comes on the main thread.

#include <functional>
#include <memory>
#include <string>

#include "engine/services/NetworkBannerView.h"
#include "engine/services/NetworkFullScreenAd.h"

namespace engine {

class AdNetworkService {
  public:
    using LoadDone =
        std::function<void(std::shared_ptr<NetworkFullScreenAd> ad, const std::string& error)>;

    virtual ~AdNetworkService() = default;
    /// Starts the network once; `done` is called when it is ready.
    virtual void Initialize(std::function<void()> done) = 0;
    virtual bool IsInitialized() const = 0;
    /// iOS only: pause the app while an ad is on screen.
    virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
    /// Ad events come on the main thread (the local network always delivers them there).
    virtual void SetRaiseAdEventsOnMainThread(bool mainThread) = 0;
    /// Loads one ad; `done` gets it, or nullptr and the error's message.
    virtual void Load(NetworkAdFormat format, const std::string& adUnitId, LoadDone done) = 0;
    virtual std::shared_ptr<NetworkBannerView> CreateBannerView(const std::string& adUnitId,
                                                                NetworkAdSize size,
                                                                NetworkAdPosition position) = 0;
    /// `closed` gets an empty text, or the error's message.
    virtual void OpenAdInspector(std::function<void(const std::string& error)> closed) = 0;
};

}  // namespace engine
