#pragma once
// How the police car drives down the road centre. Placed ahead of a speeding rider it cruises
// well below the rider's top speed, so a rider who keeps speeding reaches it. Once the rider has
// passed it gives chase from behind, never faster than `pursuitShare` of the rider's top speed:
// a rider who keeps the speed up pulls away, one who slows is closed up on and escorted (never
// closer than it could stop behind the bike from; after a capture it stops behind the bike). When
// no chase runs any more it drops back and switches itself off far behind. Its "PoliceCar" volume
// starts one chase only: it is switched off once the rider has passed.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
}

namespace game {

class BikeController;

class PoliceCarMotion : public engine::Component {
  public:
    enum class Phase { Cruising, Pursuing, GivingUp };

    // ---- authored ----
    float cruiseShare = 0.55f;  ///< cruise speed as a share of the rider's top speed
    float pursuitShare = 0.9f;  ///< highest pursuit speed as a share of the rider's top speed
    float followGap = 9;        ///< m behind the rider the pursuit closes up to
    float closingRate = 1.5f;   ///< per s: speed change per metre off the follow gap
    float acceleration = 9;     ///< m/s²
    float braking = 16;         ///< m/s²
    float stopGap = 4;          ///< m behind the bike it can always stop within
    float dropBehind = 160;     ///< m behind the rider where a car that gave up switches off
    engine::Ref<engine::Collider> trigger;  ///< the volume tagged "PoliceCar"

    Phase GetPhase() const { return phase; }
    float Speed() const { return speed; }  ///< m/s along +z

    void OnFrame() override;

  private:
    float TargetSpeed(const BikeController& rider) const;
    void NextPhase(const BikeController& rider);

    Phase phase = Phase::Cruising;
    float speed = 0;
    bool started = false;  // the first frame sets the cruise speed at once
};

}  // namespace game
