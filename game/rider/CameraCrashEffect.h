#pragma once
// Tumbles its object when the bike crashes (about 1080 degrees about x in 1.5 s, half that about
// z, with a shake) and leaves it there until the revive restores it.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class CameraCrashEffect : public engine::Component {
  public:
    // ---- authored ----
    float tumbleDuration = 1.5f;  ///< s
    float tumbleSpeed = 720;      ///< degrees per second about x (half that about z)
    float shakeIntensity = 0.1f;  ///< m

    // ---- running ----
    engine::Ref<engine::SceneObject> cam;  ///< its own object
    float t = 0;                           ///< s of tumble so far
    float spinX = 0;                       ///< degrees turned about x in the last frame
    float spinZ = 0;
    glm::vec3 originalLocalPos{0.0f};
    glm::quat originalLocalRot{1, 0, 0, 0};

    /// Starts the tumble afresh from the current orientation.
    void PlayCrash();
    /// Stops the tumble and restores the place held before the first frame.
    void ResetCam();
    bool IsTumbling() const { return tumble.IsRunning(); }

    void OnStart() override;

  private:
    engine::Routine Tumble();
    engine::RoutineHandle tumble;
};

}  // namespace game
