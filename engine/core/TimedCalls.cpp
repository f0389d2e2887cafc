#include "engine/core/TimedCalls.h"

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/FramePool.h"
#include "engine/core/Time.h"

namespace engine {

void TimedCalls::Add(const Component& owner, std::string_view name, double due, float rate,
                     std::function<void()> fn) {
    calls.push_back({&owner, Ref<Component>(const_cast<Component*>(&owner)), CallName(name), due,
                     rate,
                     std::allocate_shared<std::function<void()>>(
                         FramePool::Allocator<std::function<void()>>{}, std::move(fn))});
}

void TimedCalls::Cancel(const Component& owner) {
    for (auto& c : calls)
        if (c.owner == &owner) c.cancelled = true;
}

void TimedCalls::Cancel(const Component& owner, std::string_view name) {
    for (auto& c : calls)
        if (c.owner == &owner && c.name == name) c.cancelled = true;
}

bool TimedCalls::IsPending(const Component& owner, std::string_view name) const {
    for (const auto& c : calls)
        if (c.owner == &owner && c.name == name && !c.cancelled) return true;
    return false;
}

void TimedCalls::RunDue(const TimeState& time) {
    ++running;
    const size_t count = calls.size();
    for (size_t i = 0; i < count; ++i) {
        Call& c = calls[i];
        if (c.cancelled) continue;
        if (!c.alive) {
            c.cancelled = true;
            continue;
        }
        if (c.due > time.gameTime + 1e-9) continue;
        if (c.rate > 0)
            c.due += c.rate;
        else
            c.cancelled = true;
        std::shared_ptr<std::function<void()>> fn = c.fn;  // `c` may move if the call adds calls
        (*fn)();
    }
    if (--running == 0) std::erase_if(calls, [](const Call& c) { return c.cancelled; });
}

}  // namespace engine
