/*
 * Records the requested timeout, then hands it to the platform's override.
 */
#include "engine/render/ScreenService.h"

namespace engine {

void ScreenService::SetSleepTimeout(SleepTimeout timeout) {
    sleepTimeout = timeout;
    ApplySleepTimeout(timeout);
}

}  // namespace engine
