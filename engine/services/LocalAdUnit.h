#pragma once
// One ad unit of a simulated ad network: a load answers after the format's latency with an ad
// or an error (the format's first failures, then a fill drawn from the network's seeded
// generator), and at most one ad waits, ready, until it is shown. Both local networks keep their
// formats in these.

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "engine/services/ServiceSettings.h"

namespace engine {

class LocalAdUnit {
  public:
    /// The message of a load that brought no ad.
    static constexpr const char* noFillMessage = "No Fill";
    static constexpr const char* networkErrorMessage = "The network could not be reached.";

    LocalAdUnit(const AdFormatSettings& settings, std::minstd_rand& random,
                CancellationToken token);

    using Done = std::function<void(const std::string& error)>;
    /// Starts a load unless one is under way or an ad is ready; `done` gets an empty text with
    /// an ad, else the error. False when nothing was started: `done` is then dropped, or, with
    /// `joinLoading`, answered with the load under way.
    bool Load(Done done, bool joinLoading = false);
    bool Ready() const { return ready; }
    bool Loading() const { return loading; }
    /// The ready ad goes on screen: the unit is empty until the next load.
    void Take() { ready = false; }
    const AdFormatSettings& Settings() const { return settings; }

  private:
    std::string Draw();

    const AdFormatSettings& settings;
    std::minstd_rand& random;
    CancellationToken token;
    std::vector<Done> waiting;
    int failuresAnswered = 0;
    bool loading = false;
    bool ready = false;
};

}  // namespace engine
