/*
 * Sorts each trigger contact of the bike by the other object's tag into road markers, traffic
 * touches and the police volume. OnTriggerEnter holds the shared gate, a bike that is present and
 * not crashed, and hands on to EnterRoadSegment or TouchTraffic. Road and police contacts leave as
 * static events, while a traffic touch acts directly on the BikeController.
 */
#include "game/rider/PlayerCollider.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/core/GameEvents.h"
#include "game/rider/BikeController.h"
#include "game/rider/TrafficHit.h"
#include "game/traffic/Krel_TrafficCar.h"
#include "game/world/RoadSegmentRespawnCollider.h"

namespace game {

void PlayerCollider::OnTriggerEnter(engine::Collider& other) {
    BikeController* bike = bikeController.Get();
    if (!bike) {
        engine::Log::Warning("traffic",
                             "PlayerCollider on '{}' has no bikeController; set it in the bike "
                             "template.",
                             GetObject().Name());
        return;
    }
    if (bike->GetIfCrashed()) return;
    if (other.GetObject().CompareTag(roadRespawnerTag)) EnterRoadSegment(other);
    // Only a solid collider counts as a touch; a trigger volume under the same tag could otherwise
    // crash the bike before it reaches the car's body.
    if (other.GetObject().CompareTag(trafficCarTag) && !other.IsTrigger())
        TouchTraffic(other, *bike);
    if (other.GetObject().CompareTag(policePursuitStartTriggerTag) &&
        onPlayerEnteredPolicePursuitTrigger.HasListeners())
        onPlayerEnteredPolicePursuitTrigger.Raise();
}

void PlayerCollider::EnterRoadSegment(const engine::Collider& other) {
    const auto* marker = other.GetObject().GetComponent<RoadSegmentRespawnCollider>();
    if (!marker) return;
    const bool start = marker->isPatchStartCollider;
    GameEvents::Raise("road_segment", {{"marker", start ? "start" : "end"},
                                       {"patch", static_cast<int>(marker->myPatchType)},
                                       {"length", static_cast<double>(marker->myPatchLength)}});
    auto& event =
        start ? onPlayerEnteredRoadSegmentStartTrigger : onPlayerEnteredRoadSegmentEndTrigger;
    if (event.HasListeners()) event.Raise(marker->myPatchType, marker->myPatchLength);
}

void PlayerCollider::TouchTraffic(engine::Collider& other, BikeController& bike) {
    // The car component is looked up on the parent, so the tagged collider has to be a direct
    // child of the car object.
    engine::SceneObject* parent = other.GetObject().Parent();
    Krel_TrafficCar* car = parent ? parent->GetComponent<Krel_TrafficCar>() : nullptr;
    if (!car) {
        engine::Log::Warning("traffic",
                             "'{}' is tagged {} but its parent carries no Krel_TrafficCar; the "
                             "touch is ignored.",
                             other.GetObject().Name(), trafficCarTag);
        return;
    }
    // Stored before the crash test, so it is fresh for either outcome. Bike at 12 and car at 8
    // gives 4, and a slow hit then passes on 8. With a top speed of 60 the bike crashes above 20,
    // whatever the car's speed.
    relativeSpeed = std::fabs(bike.GetSpeedMs() - car->GetSpeed());
    if (TrafficHit::IsCrash(bike.GetSpeedMs(), bike.GetMaxSpeed())) {
        bike.Crash();
    } else {
        bike.HitTrafficSlowly(*car, 2.0f * relativeSpeed);
    }
}

}  // namespace game
