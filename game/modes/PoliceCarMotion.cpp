/*
 * Moves the police car along +z once per frame, as long as there is a rider to measure against.
 * Each frame settles the phase first, then derives a wanted speed from it and moves the real speed
 * towards that within the acceleration and braking limits. Phases only go forward, and the step to
 * giving up depends on the chase state held by PolicePursuitModeController.
 */
#include "game/modes/PoliceCarMotion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/modes/PolicePursuitModeController.h"
#include "game/rider/BikeController.h"

namespace game {

void PoliceCarMotion::OnFrame() {
    Krel_GamePlayHandler* flow = Krel_GamePlayHandler::Instance();
    const BikeController* rider = flow ? flow->bikeController.Get() : nullptr;
    if (!rider) return;
    NextPhase(*rider);
    const float wanted = TargetSpeed(*rider);
    const float dt = engine::Time::DeltaTime();
    if (!started) {
        speed = wanted;
        started = true;
    }
    speed = std::clamp(wanted, speed - braking * dt, speed + acceleration * dt);
    glm::vec3 p = GetTransform().Position();
    p.z += speed * dt;
    GetTransform().SetPosition(p);
    if (phase == Phase::GivingUp && p.z < rider->GetPosZ() - dropBehind)
        GetObject().SetActive(false);
}

void PoliceCarMotion::NextPhase(const BikeController& rider) {
    const float z = GetTransform().Position().z;
    if (phase == Phase::Cruising && rider.GetPosZ() > z) {
        phase = Phase::Pursuing;
        if (trigger) trigger->SetEnabled(false);
    }
    const PolicePursuitModeController* rules = PolicePursuitModeController::Instance();
    // A rider who passes while no chase runs takes the car from Cruising through Pursuing to
    // GivingUp in this one call. A capture counts as going on, so the car still pulls up behind
    // the stopped bike.
    const bool chaseGoesOn = rules && (rules->IsChaseActive() || rules->IsOnceCaught());
    if (phase == Phase::Pursuing && !chaseGoesOn) phase = Phase::GivingUp;
}

float PoliceCarMotion::TargetSpeed(const BikeController& rider) const {
    const float top = rider.GetMaxSpeed();
    switch (phase) {
        case Phase::Cruising:
            return cruiseShare * top;
        case Phase::Pursuing: {
            const float behind = rider.GetPosZ() - GetTransform().Position().z;
            // At the 9 m gap this equals the rider's speed. The stopping limit below often rules
            // first: with the rider at 30 m/s it holds the car 900 / 32 + 4, about 32 m, behind.
            const float closing = rider.GetSpeedMs() + closingRate * (behind - followGap);
            // never faster than it could brake from to a stop short of a bike that stops dead
            const float stoppable = std::sqrt(2 * braking * std::max(0.0f, behind - stopGap));
            return std::clamp(std::min(closing, stoppable), 0.0f, pursuitShare * top);
        }
        case Phase::GivingUp:
            return 0.5f * cruiseShare * top;
    }
    return 0;
}

}  // namespace game
