#include "game/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/rider/BikeController.h"
#include "game/traffic/Krel_TrafficCar.h"
#include "game/traffic/Krel_TrafficPooling.h"

namespace game {

AutopilotKeys Autopilot::Decide(const BikeController& controller, const Krel_TrafficPooling* pool) {
    AutopilotBike bike;
    const glm::vec3 position = controller.GetPosition();
    bike.x = position.x;
    bike.z = position.z;
    bike.speed = controller.GetSpeedMs();
    bike.halfWidth = controller.GetHalfWidth();
    bike.halfLength = controller.GetFrontLength();
    bike.leftLimit = controller.settings.leftEnvLimit;
    bike.rightLimit = controller.settings.rightEnvLimit;
    const float dt = engine::Time::DeltaTime();
    bike.lateralVelocity = dt > 0 ? controller.GetStrafe() / dt : 0.0f;
    bike.crashed = controller.GetIfCrashed();
    bike.wheelieCharged = controller.GetWheelieState() == WheelingState::Charged;
    // the key must stay held through the preparation, or the wheelie never lifts
    bike.wheeling = controller.GetWheelieState() == WheelingState::Wheeling ||
                    controller.GetWheelieState() == WheelingState::Preparing;

    int count = 0;
    std::span<const float> lanes;
    if (pool) {
        lanes = pool->LaneX();
        for (const auto& ref : pool->_trafficCars) {
            const Krel_TrafficCar* car = ref.Get();
            if (!car || !car->GetObject().ActiveInHierarchy() || count == kMaxCars) continue;
            scratch[count++] = {car->GetPosX(), car->GetPosZ(), car->GetSpeed(),
                                car->settings.halfWidth, car->settings.frontLength};
        }
    }
    return Decide(bike, std::span<const AutopilotCar>(scratch, static_cast<size_t>(count)), lanes);
}

float Autopilot::FreeDistance(const AutopilotBike& bike, std::span<const AutopilotCar> cars,
                              float x) const {
    const float direction = x > bike.x ? 1.0f : -1.0f;
    const float travel = std::fabs(x - bike.x);
    // where the sweep towards `x` has brought the bike after `t` seconds
    auto xAt = [&](float t) {
        return bike.x + direction * std::min(travel, lateralSpeed * std::max(0.0f, t - steerDelay));
    };
    float free = lookAhead;
    for (const AutopilotCar& car : cars) {
        const float gap = (car.z - car.halfLength) - (bike.z + bike.halfLength);
        // gap to being past it, with a margin at both ends
        const float pass = gap + 2 * car.halfLength + 2 * bike.halfLength + endMargin;
        if (pass <= 0 || gap >= free) continue;
        const float closing = bike.speed - car.speed;
        float from, to;
        if (gap <= 0) {
            from = bike.x;  // alongside already: the whole sweep to its end passes it
            to = closing > 0.1f ? xAt(pass / closing) : x;
        } else {
            if (closing <= 0.1f) continue;  // pulling away or holding station: no threat
            from = xAt(std::max(0.0f, gap - endMargin) / closing);
            to = xAt(pass / closing);
        }
        const float reach = car.halfWidth + bike.halfWidth + sideMargin;
        if (std::max(from, to) > car.x - reach && std::min(from, to) < car.x + reach)
            free = std::max(0.0f, gap);
    }
    return free;
}

AutopilotKeys Autopilot::Decide(const AutopilotBike& bike, std::span<const AutopilotCar> cars,
                                std::span<const float> lanes) {
    AutopilotKeys keys;
    if (bike.crashed) return keys;
    if (!hasChoice) {
        chosenX = bike.x;
        hasChoice = true;
    }
    const float lowest = bike.leftLimit + bike.halfWidth + 1.5f;
    const float highest = bike.rightLimit - bike.halfWidth - 1.5f;
    float bestX = chosenX;
    float bestFree = FreeDistance(bike, cars, chosenX);
    float bestScore = bestFree + switchGain;  // staying put needs no reason
    auto weigh = [&](float x, float bonus) {
        x = std::clamp(x, lowest, highest);
        const float free = FreeDistance(bike, cars, x);
        const float score =
            free + (free >= lookAhead ? 0.0f : bonus) - 0.2f * std::fabs(x - bike.x);
        if (score > bestScore) {
            bestScore = score;
            bestFree = free;
            bestX = x;
        }
    };
    for (size_t i = 0; i < lanes.size(); ++i) {
        weigh(lanes[i], 0.0f);
        if (i + 1 < lanes.size()) weigh(0.5f * (lanes[i] + lanes[i + 1]), gapBonus);
    }
    chosenX = bestX;
    const AutopilotKeys steer = Steer(bike, chosenX);
    keys.left = steer.left;
    keys.right = steer.right;
    // the road needed to shed the speed gained on traffic at its usual pace
    const float closing = std::max(0.0f, bike.speed - trafficPace);
    const float stopping = brakeDistance + closing * closing / (2 * brakingDecel) + 0.3f * closing;
    keys.brake = bestFree < stopping;
    keys.gas = bestFree > stopping + throttleReserve;
    const bool clear = bestFree >= wheelieClearRoad && !keys.left && !keys.right;
    keys.wheelie = clear && (bike.wheelieCharged || bike.wheeling);
    return keys;
}

AutopilotKeys Autopilot::Steer(const AutopilotBike& bike, float target) const {
    AutopilotKeys keys;
    constexpr float kLead = 0.35f;  // s: the bars and the lean lag behind the keys
    const float error = target - (bike.x + bike.lateralVelocity * kLead);
    keys.right = error > steerDeadband;
    keys.left = error < -steerDeadband;
    return keys;
}

}  // namespace game
