/*
 * Forwards display requests to the ScreenService of whichever world is current at the call,
 * looking it up afresh each time.
 */
#include "engine/render/Screen.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

ScreenService* Screen::Service() {
    World* world = World::CurrentOrNull();
    return world ? world->GetSubsystem<ScreenService>() : nullptr;
}

void Screen::SetSleepTimeout(SleepTimeout timeout) {
    if (ScreenService* service = Service()) {
        service->SetSleepTimeout(timeout);
        return;
    }
    // Static, so the warning is logged once per process, even if later worlds lack the service
    // too.
    static bool warned = false;
    if (warned) return;
    warned = true;
    Log::Warning("render",
                 "the screen's sleep timeout was set but the world has no ScreenService; add "
                 "one with World::AddSubsystem so that the request reaches the display");
}

SleepTimeout Screen::GetSleepTimeout() {
    const ScreenService* service = Service();
    return service ? service->GetSleepTimeout() : SleepTimeout::SystemSetting;
}

}  // namespace engine
