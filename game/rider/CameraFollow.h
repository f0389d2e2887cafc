#pragma once
// The chase camera, a component on the bike: after all movement of a frame it places the main
// camera at the bike's camera anchor, lagging sideways behind the lean, pulling back under the
// brake, lifting with a wheelie and widening its field of view with speed (60 to 70 degrees).
// It also applies the bike's speed shake to the scene's camera shaker.
//
// What moves is the camera's rig: the topmost object above the camera, so that the effect objects
// between the rig and the camera (shaker, crash tumble) move the view by their local offsets.
//
// The anchor rides on the bike, but the camera follows it as if the bike rode level: a wheelie
// pitches the bike's nose up 36 degrees, which would swing a point five metres behind it under
// the road and tip the view at the sky. The camera also never sinks below minRoadClearance above
// the road the bike rides on.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

namespace game {

class BikeController;

class CameraFollow : public engine::Component {
  public:
    static constexpr float baseFieldOfView = 60;     ///< degrees
    static constexpr float maxFieldOfView = 70;      ///< degrees
    static constexpr float maxStrafe = 0.18f;        ///< m of lateral lag
    static constexpr float minRoadClearance = 0.5f;  ///< m, lowest camera height above the road

    // ---- authored ----
    engine::Ref<BikeController> bikeController;
    float strafeDamping = 3.5f;  ///< 1/s, follow rate of the lateral offset, pitch and roll
    engine::Ref<engine::SceneObject> parentTrans;  ///< the camera anchor on the bike
    float wheelieHeightCoeff = 0.004f;             ///< m of lift per degree of wheelie
    float wheelieStrafeCoeff = 0.002f;             ///< m of lateral offset per degree of wheelie
    engine::Ref<engine::Camera> bikeCam;           ///< the flow controller's main camera when unset

    // ---- running ----
    float oldStrafeX = 0;           ///< m, lateral offset from the anchor
    float oldStrafeZ = 0;           ///< m, forward offset (stays 0)
    float forwardDistance = 0;      ///< m, braking pull and wheelie crouch
    float wheelieHeightTarget = 0;  ///< m above the anchor

    /// The field of view for a speed in m/s: 60 + 0.0333 per m/s, at most 70.
    static float FieldOfViewFor(float curSpeed);

    /// The object moved: the root of the camera's hierarchy (the camera itself when a root).
    engine::SceneObject* Rig() const;
    /// Detaches the rig from any parent and puts it exactly on the (level) anchor.
    void Reset();

    /// Where the anchor would be, and how it would be turned, on the bike with its pitch taken
    /// out (its heading and lean kept). The anchor's own pose when it has no parent.
    struct Pose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
    };
    Pose LevelAnchor() const;

    void OnStart() override;
    void OnAfterFrame() override;

  private:
    void FollowForward(const BikeController& bike, float dt);
    float StrafeTarget(const BikeController& bike) const;
    void FollowHeight(const BikeController& bike, float dt);
    void ApplySpeedShake(const BikeController& bike) const;
    /// m, the height of the road under the bike (its wheels' contact).
    float RoadHeight() const;
};

}  // namespace game
