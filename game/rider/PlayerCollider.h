#pragma once
// The bike's one trigger volume. Entering a road-segment marker tells where a patch starts or
// ends; touching a traffic car's body crashes the bike when it is faster than a third of its top
// speed and otherwise gives a slow hit; touching the police car's volume starts the pursuit.
// Contacts are ignored while the bike is crashed.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/EnvironmentPatchType.h"

namespace engine {
class Collider;
}

namespace game {

class BikeController;

class PlayerCollider : public engine::Component {
  public:
    /// The bike entered the marker at the start of a patch: (the patch's kind, its length in m).
    inline static engine::Event<EnvironmentPatchType, float> onPlayerEnteredRoadSegmentStartTrigger;
    /// The bike entered the marker at the end of a patch: (the patch's kind, its length in m).
    inline static engine::Event<EnvironmentPatchType, float> onPlayerEnteredRoadSegmentEndTrigger;
    /// The bike entered the police car's volume (whatever its speed).
    inline static engine::Event<> onPlayerEnteredPolicePursuitTrigger;

    // ---- authored ----
    engine::Ref<BikeController> bikeController;
    std::string roadRespawnerTag = "RoadSegmentRespawner";
    std::string policePursuitStartTriggerTag = "PoliceCar";
    std::string trafficCarTag = "TrafficCar";

    // ---- running ----
    float relativeSpeed = 0;  ///< m/s, speed difference of the last traffic contact

    void OnTriggerEnter(engine::Collider& other) override;

  private:
    void EnterRoadSegment(const engine::Collider& other);
    void TouchTraffic(engine::Collider& other, BikeController& bike);
};

}  // namespace game
