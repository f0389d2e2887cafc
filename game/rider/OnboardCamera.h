#pragma once
// A camera carried on the bike, beside the chase camera: after all movement of a frame it puts
// the main camera's rig on a mount point of the bike (the rider's eyes for the seat view) and
// turns it with the mount, taking `followTilt` of the bike's lean and pitch, so that a head
// that keeps itself nearer level can be told from a camera bolted on. The field of view widens
// with speed as the chase camera's does, and the speed shake goes on.
//
// While enabled it draws closer than the chase camera (the bars and instruments are within
// reach); disabled, it gives the camera back its near plane.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

namespace game {

class BikeController;

class OnboardCamera : public engine::Component {
  public:
    // ---- authored ----
    engine::Ref<BikeController> bikeController;
    engine::Ref<engine::SceneObject> mount;  ///< looks along its +z
    float followTilt = 0.6f;  ///< share of the bike's lean and pitch the view takes, 0 to 1
    /// The mount's place taken as on a bike that neither leans nor pitches: a camera travelling
    /// beside the bike rather than on it, which sees the lean and a wheelie's lifted front.
    bool levelPlace = false;
    float nearClipPlane = 0.05f;          ///< m, while this camera places the view
    engine::Ref<engine::Camera> bikeCam;  ///< the flow controller's main camera when unset

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnAfterFrame() override;

  private:
    void FindCamera();
    void Place(const BikeController& bike);

    float chaseNearClipPlane = 0.3f;  ///< m, the camera's own, given back when disabled
};

}  // namespace game
