#pragma once
// Jitters its object's local position while the bike is fast; the bike (through the chase
// camera) starts it above a third of the top speed and stops it below.

#include "engine/core/Component.h"

namespace game {

class CameraShaker : public engine::Component {
  public:
    /// Offset of the speed shake, m.
    static constexpr float speedShakeIntensity = 0.0005f;

    // ---- running ----
    bool keepShaking = false;

    /// Starts jittering by up to `intensity` m in x and y; nothing when already shaking.
    void StartShake(float intensity);
    /// Stops at once, leaving the last offset in place.
    void StopShake();
    /// Sets keepShaking only: false lets the shake end on its next frame and restore the place.
    void SetShaking(bool value) { keepShaking = value; }
    bool IsShaking() const { return shakeRoutine.IsRunning(); }

    /// The bike's speed rule: shake above a third of the top speed, otherwise stop any shake.
    void FollowSpeed(float curSpeed, float maxSpeed);

  private:
    engine::Routine Shake(float intensity);
    engine::RoutineHandle shakeRoutine;
};

}  // namespace game
