#pragma once
// Timed calls by name: after a delay, or repeatedly, in game time; cancelled by name or all of a
// component at once.

#include "engine/core/CallName.h"
#include "engine/core/Ref.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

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
    void Clear() { calls.clear(); }

private:
    struct Call {
        const Component* owner;
        Ref<Component> alive;
        CallName name;
        double due;
        float rate;
        std::shared_ptr<std::function<void()>> fn;
        bool cancelled = false;
    };
    std::vector<Call> calls;
    int running = 0;
};

}  // namespace engine
