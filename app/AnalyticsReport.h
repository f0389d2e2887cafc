#pragma once
// What `lanesplit analytics` tells about the local analytics store: events by service and name,
// ad revenue by network and format (in total and over time), the sessions with their events and
// runs, and how far the player got from the first launch to the tenth run.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/services/AnalyticsStore.h"

namespace app {

struct AnalyticsReport {
    struct NameCount {
        std::string service;
        std::string name;
        int count = 0;
    };
    struct Revenue {
        std::string network;
        std::string format;
        int records = 0;
        double amount = 0;  ///< USD
    };
    struct Session {
        int64_t id = 0;
        int64_t startedMs = 0;
        int events = 0;
        int runs = 0;  ///< runs started in the session
    };
    /// The running total of one network and format after one record.
    struct RevenuePoint {
        int64_t atMs = 0;
        std::string series;  ///< "network / format"
        double total = 0;
    };
    struct FunnelStep {
        std::string label;
        int64_t session = 0;  ///< where it was reached; 0: not reached
    };

    std::vector<NameCount> byName;  ///< most frequent first
    std::vector<Revenue> revenue;   ///< largest first
    std::vector<Session> sessions;
    std::vector<RevenuePoint> revenueOverTime;
    std::vector<FunnelStep> funnel;  ///< first launch, privacy answered, runs 1 to 10
    int eventCount = 0;

    static constexpr int funnelRuns = 10;
    static AnalyticsReport From(const std::vector<engine::StoredSession>& sessions,
                                const std::vector<engine::StoredEvent>& events);
    /// Tables for a terminal.
    void WriteText(std::ostream& out) const;
};

}  // namespace app
