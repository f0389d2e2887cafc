#pragma once
// Runs a scenario on the headless harness: applies its preferences, loads its start scene,
// plays its input timeline (or the autopilot) frame by frame, and writes the trace.

#include "app/Scenario.h"
#include "app/TraceWriter.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace app {

class RunRecorder;

struct SimSummary {
    uint64_t frames = 0;
    double simSeconds = 0;   ///< real time simulated
    double wallSeconds = 0;  ///< what it took here
    float distance = 0;      ///< km, from the run's flow controller
    int nearMisses = 0;
    int crashes = 0;
    std::string ToJson() const;
};

class ScenarioRunner {
public:
    /// `trace` may be null: the run then writes no trace. A recorder, when given, records the run
    /// as the window's --record does. The analytics store is kept in `analyticsDir` when given,
    /// else in memory.
    ScenarioRunner(const Scenario& scenario, std::ostream* trace, RunRecorder* recorder = nullptr,
                   std::filesystem::path analyticsDir = {});
    /// Runs the whole scenario. An error (a start scene that does not exist, malformed service
    /// settings) comes back with its key; nothing has run then.
    std::optional<ScenarioError> Run(SimSummary& summary);

private:
    const Scenario& scenario;
    TraceWriter trace;
    RunRecorder* recorder;
    std::filesystem::path analyticsDir;
};

}  // namespace app
