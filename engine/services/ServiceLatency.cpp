/*
 * Starts a coroutine for an answer due later, provided a world is running when the answer is asked
 * for; otherwise it logs a warning and drops the callback.
 */
#include "engine/services/ServiceLatency.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

void ServiceLatency::After(int milliseconds, CancellationToken token, std::function<void()> then) {
    if (!World::CurrentOrNull()) {
        Log::Warning("services", "A service answer was due with no world running; it is dropped.");
        return;
    }
    Run(milliseconds, token, std::move(then));
}

Task ServiceLatency::Run(int milliseconds, CancellationToken token, std::function<void()> then) {
    const bool waited = co_await Delay{milliseconds, token};
    // A wait that reports false, or an empty callback, ends the task with nothing run.
    if (waited && then) then();
}

}  // namespace engine
