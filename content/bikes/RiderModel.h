#pragma once
// The rider, made in code: a leathered body with the bike's paint on its shoulders and back, a
// helmet in the paint with a trim stripe and a dark visor, arms in two segments that reach the
// grips, legs bent to the pegs. Built as its own object tree under a bike (the ride's or the
// garage's); RiderPose moves it.

#include "content/bikes/BikeShape.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}

namespace content {

class RiderPose;

struct RiderParts {
    engine::Ref<RiderPose> pose;
    engine::Ref<engine::SceneObject> torso;    ///< with the helmet; hidden in the seat view
    engine::Ref<engine::SceneObject> seatEye;  ///< the seat view's mount, looking ahead
};

class RiderModel {
  public:
    /// Adds "Rider" under `bike`, holding on to `leftGrip` and `rightGrip` (on the handlebar),
    /// with the seat view's mount at `seatEye` (bike space, the rider upright), looking ahead
    /// and `seatEyeDown` degrees down.
    static RiderParts Build(engine::SceneObject& bike, const BikeShape& shape, const BikeLook& look,
                            engine::SceneObject& leftGrip, engine::SceneObject& rightGrip,
                            const glm::vec3& seatEye, float seatEyeDown);
};

}  // namespace content
