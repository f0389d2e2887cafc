#pragma once
// Rolls a wheel with the road: every frame, once the bike has moved, the wheel turns about its
// local x axis by the distance ridden over its radius, so that the tread keeps pace with the
// road at any speed. A wheel with no bike to follow stands still.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {
class BikeController;
}

namespace content {

class WheelSpin : public engine::Component {
  public:
    // ---- authored ----
    engine::Ref<game::BikeController> bike;
    float radius = 0.31f;  ///< m, axle to tread

    /// How far the wheel has turned, degrees in [0, 360), forward rolling positive.
    float Angle() const { return angle; }
    /// The turn rate that rolling at `speed` m/s on a wheel of `radius` m gives, degrees/s.
    static float DegreesPerSecond(float speed, float radius);

    void OnAfterFrame() override;

  private:
    float angle = 0;
};

}  // namespace content
