/*
 * Runs one load at a time: Load queues the callback and waits out the latency, then Draw decides
 * between ad and error and every queued callback gets that one result.
 */
#include "engine/services/LocalAdUnit.h"

#include "engine/services/ServiceLatency.h"

namespace engine {

LocalAdUnit::LocalAdUnit(const AdFormatSettings& s, std::minstd_rand& r, CancellationToken t)
    : settings(s), random(r), token(t) {}

bool LocalAdUnit::Load(Done done, bool joinLoading) {
    if (loading && joinLoading) waiting.push_back(std::move(done));
    if (loading || ready) return false;
    loading = true;
    waiting.push_back(std::move(done));
    ServiceLatency::After(settings.latencyMs, token, [this] {
        loading = false;
        const std::string error = Draw();
        ready = error.empty();
        // The queue is emptied before the calls, since a callback may start the next load and
        // queue itself again.
        std::vector<Done> answered = std::move(waiting);
        waiting.clear();
        for (const Done& d : answered)
            if (d) d(error);
    });
    return true;
}

// The draw happens when the answer comes, so the order of answers, not of requests, is what a
// seed repeats.
std::string LocalAdUnit::Draw() {
    // With loadFailures 2, the first two answers fail and the third is drawn.
    if (failuresAnswered < settings.loadFailures) {
        ++failuresAnswered;
        return networkErrorMessage;
    }
    const double draw = std::uniform_real_distribution<double>(0.0, 1.0)(random);
    // The draw lies in [0, 1), so a rate of 1 always fills and 0 never does.
    return draw < settings.fillRate ? std::string() : std::string(noFillMessage);
}

}  // namespace engine
