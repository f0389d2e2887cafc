#pragma once
// Calls the bike's crash and recovery operations make into parts outside the bike: the sounds,
// the camera effects and the mode controllers. The owner of each part binds its call when it
// starts; an unbound call does nothing. Process-wide; reset between tests.

#include <functional>

namespace game {

struct BikeCrashCalls {
    // camera
    std::function<void()> playCameraCrashEffect;
    std::function<void()> resetCameraCrashEffect;
    std::function<void()> resetChaseCamera;
    std::function<void()> stopCameraShaker;
    // modes
    std::function<void()> policeCaught;    ///< the rider was caught once; capture starts
    std::function<void()> endlessCrashed;  ///< the endless controller's crash handling
};

class BikeCrashHooks {
  public:
    static BikeCrashCalls& Calls();
    template <typename... Args>
    static void Call(const std::function<void(Args...)>& fn, Args... args) {
        if (fn) fn(args...);
    }
};

}  // namespace game
