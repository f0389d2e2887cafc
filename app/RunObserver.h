#pragma once
// Watches a headless run for the trace: the game's events as they happen (GameEvents, the near
// misses, the race start, scene loads and every sound manager cue as a `sound` event), a sample
// of the run's state when asked, and the closing line with every stored preference. The README's
// "Headless" section lists every event and its fields.

#include "app/ScenarioRunner.h"
#include "app/TraceWriter.h"

#include <functional>
#include <string_view>

namespace engine {
class World;
}

namespace app {

class RunObserver {
public:
    /// Starts listening at once; stops when destroyed.
    RunObserver(engine::World& world, TraceWriter& trace);
    ~RunObserver();
    RunObserver(const RunObserver&) = delete;
    RunObserver& operator=(const RunObserver&) = delete;

    void WriteSample();
    void WriteEnd();
    /// Distance, near misses and crashes seen so far.
    SimSummary Summary() const;

private:
    JsonLine Begin(std::string_view kind) const;
    void WriteEvent(std::string_view name, const std::function<void(JsonLine&)>& fields);
    std::string BikeJson() const;
    std::string ModeJson() const;
    std::string PrefsJson() const;

    engine::World& world;
    TraceWriter& trace;
    int nearMisses = 0;
    int crashes = 0;
};

}  // namespace app
