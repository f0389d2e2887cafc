/*
 * Keeps named calls in two vectors that share an index: the record in `calls`, its due time in
 * `dueTimes`. Add appends to both, RunDue runs what has come due in game time, and Cancel only
 * marks entries. Sweep removes the marked ones once no RunDue is on the stack, because erasing
 * during the walk would shift the indices it uses.
 */
#include "engine/core/TimedCalls.h"

#include <limits>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/FramePool.h"
#include "engine/core/Time.h"

namespace engine {

void TimedCalls::Add(const Component& owner, std::string_view name, double due, float rate,
                     std::function<void()> fn) {
    calls.push_back({&owner, Ref<Component>(const_cast<Component*>(&owner)), CallName(name), rate,
                     std::allocate_shared<std::function<void()>>(
                         FramePool::Allocator<std::function<void()>>{}, std::move(fn))});
    dueTimes.push_back(due);
}

void TimedCalls::Drop(size_t i) {
    if (calls[i].cancelled) return;
    ++dropped;
    calls[i].cancelled = true;
    dueTimes[i] = std::numeric_limits<double>::infinity();
}

void TimedCalls::Cancel(const Component& owner) {
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i].owner == &owner) Drop(i);
}

void TimedCalls::Cancel(const Component& owner, std::string_view name) {
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i].owner == &owner && calls[i].name == name) Drop(i);
}

bool TimedCalls::IsPending(const Component& owner, std::string_view name) const {
    for (const auto& c : calls)
        if (c.owner == &owner && c.name == name && !c.cancelled) return true;
    return false;
}

void TimedCalls::RunDue(const TimeState& time) {
    ++running;
    // Calls added by a callback land past `count` and wait for the next RunDue, even when already
    // due.
    const size_t count = calls.size();
    for (size_t i = 0; i < count; ++i) {
        if (dueTimes[i] > time.gameTime + 1e-9) continue;
        Call& c = calls[i];
        // a component's calls are cancelled when it goes; this catches one that went otherwise
        if (!c.alive) {
            Drop(i);
            continue;
        }
        // Settled before the call runs, so a callback that cancels itself is not rescheduled
        // afterwards. The rate is added to the old due time, not to the current time, so lateness
        // does not pile up: due 1.0 with rate 0.5, run at 1.2, is next due at 1.5.
        if (c.rate > 0)
            dueTimes[i] += c.rate;
        else
            Drop(i);
        std::shared_ptr<std::function<void()>> fn = c.fn;  // `c` may move if the call adds calls
        (*fn)();
    }
    if (--running == 0) Sweep();
}

void TimedCalls::Sweep() {
    if (dropped == 0) return;
    dropped = 0;
    // a cancelled call is due never, so the records are read only from the first gap on; the
    // calls kept keep their order
    constexpr double never = std::numeric_limits<double>::infinity();
    const auto cancelled = [&](size_t i) { return dueTimes[i] == never && calls[i].cancelled; };
    size_t kept = 0;
    while (kept < dueTimes.size() && !cancelled(kept)) ++kept;
    for (size_t i = kept; i < dueTimes.size(); ++i) {
        if (cancelled(i)) continue;
        calls[kept] = std::move(calls[i]);
        dueTimes[kept] = dueTimes[i];
        ++kept;
    }
    calls.erase(calls.begin() + static_cast<std::ptrdiff_t>(kept), calls.end());
    dueTimes.resize(kept);
}

}  // namespace engine
