#pragma once
// Timed calls by name: after a delay, or repeatedly, in game time; cancelled by name or all of a
// component at once.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/CallName.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
struct TimeState;

class TimedCalls {
  public:
    void Add(const Component& owner, std::string_view name, double due, float rate,
             std::function<void()> fn);
    void Cancel(const Component& owner);
    void Cancel(const Component& owner, std::string_view name);
    bool IsPending(const Component& owner, std::string_view name) const;
    /// Runs the calls that are due; a repeating call runs once per frame at most.
    void RunDue(const TimeState& time);
    void Clear() {
        calls.clear();
        dueTimes.clear();
        dropped = 0;
    }

  private:
    struct Call {
        const Component* owner;
        Ref<Component> alive;
        CallName name;
        float rate;
        std::shared_ptr<std::function<void()>> fn;
        bool cancelled = false;
    };
    void Drop(size_t i);
    /// Removes the cancelled calls, keeping the others in the order they were added.
    void Sweep();

    std::vector<Call> calls;
    // Each call's due time by index, beside `calls`: a frame reads only these for the many calls
    // not due (a pooled car's schedules keep running while it is idle), not their whole records.
    // A cancelled call's time is infinity, so the walk passes it on this read too.
    std::vector<double> dueTimes;
    size_t dropped = 0;  ///< calls cancelled since the last sweep
    int running = 0;
};

}  // namespace engine
