#pragma once
// How the local services answer: after a latency in real time, on the main thread, in the task
// stage of a frame, as an SDK's continuation posted back to the main thread would. Nothing runs
// once the token is cancelled (its services were torn down) or the world is gone.

#include <functional>

#include "engine/core/Task.h"

namespace engine {

class ServiceLatency {
  public:
    static void After(int milliseconds, CancellationToken token, std::function<void()> then);

  private:
    static Task Run(int milliseconds, CancellationToken token, std::function<void()> then);
};

}  // namespace engine
