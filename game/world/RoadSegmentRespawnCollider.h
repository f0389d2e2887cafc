#pragma once
// A marker on a trigger volume inside a patch (tagged "RoadSegmentRespawner"). The rider's
// collider reads it when it enters the volume and raises its road-segment event with the kind and
// length below; the marker has no behaviour of its own.

#include "engine/core/Component.h"
#include "game/core/EnvironmentPatchType.h"

namespace game {

class RoadSegmentRespawnCollider : public engine::Component {
  public:
    // ---- authored ----
    bool isPatchStartCollider = false;  ///< marks the start of its patch, else its end
    EnvironmentPatchType myPatchType = EnvironmentPatchType::none;
    float myPatchLength = 0;  ///< m
};

}  // namespace game
