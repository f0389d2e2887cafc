#include "game/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/rider/BikeController.h"
#include "game/traffic/Krel_TrafficCar.h"
#include "game/traffic/Krel_TrafficPooling.h"

namespace game {
namespace {
constexpr float kNoTime = 10.0f;     // s: "not within the look": the sweep has long ended
constexpr float kMoving = 0.1f;      // m/s of closing below which two are holding station
constexpr float kPassing = 0.5f;     // m/s of closing at which one rides past the other
constexpr float kBehindLook = 3.0f;  // s ahead a car coming up from behind is watched for
constexpr float kSameLine = 0.5f;    // m within which a line is the one already chosen
constexpr float kWideBerth = 0.2f;   // m of free road a m of sideways travel costs
constexpr float kTouch = 0.15f;      // m between the sides that still counts as touching
}  // namespace

AutopilotKeys Autopilot::Decide(const BikeController& controller, const Krel_TrafficPooling* pool) {
    AutopilotBike bike;
    const glm::vec3 position = controller.GetPosition();
    bike.x = position.x;
    bike.z = position.z;
    bike.speed = controller.GetSpeedMs();
    bike.topSpeed = controller.GetMaxSpeed();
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
    if (ridden != &controller) {
        ridden = &controller;
        rideStart = engine::Time::GameTime();
    }
    bike.rideTime = static_cast<float>(engine::Time::GameTime() - rideStart);

    int count = 0;
    std::span<const float> lanes;
    if (pool) {
        lanes = pool->LaneX();
        for (const auto& ref : pool->_trafficCars) {
            const Krel_TrafficCar* car = ref.Get();
            if (!car || !car->GetObject().ActiveInHierarchy() || count == kMaxCars) continue;
            // the body's own velocity: an oncoming car drives along -z, a car just placed or
            // just stopped by a collision is slower than it wants to be
            const glm::vec3 velocity = car->GetVelocity();
            scratch[count++] = {car->GetPosX(),
                                car->GetPosZ(),
                                velocity.z,
                                car->settings.halfWidth,
                                car->settings.frontLength,
                                velocity.x};
        }
    }
    return Decide(bike, std::span<const AutopilotCar>(scratch, static_cast<size_t>(count)), lanes);
}

int Autopilot::Encounters(const AutopilotBike& bike, std::span<const AutopilotCar> cars,
                          Encounter* out) const {
    int count = 0;
    for (const AutopilotCar& car : cars) {
        if (count == kMaxCars) break;
        Encounter e;
        e.x = car.x;
        e.reach = car.halfWidth + bike.halfWidth;
        e.speed = car.speed;
        const float lengths = car.halfLength + bike.halfLength;
        const float ahead = car.z - bike.z;
        const float closing = bike.speed - car.speed;
        // room kept before and after a car while passing it: what the guess of the timing may
        // be out by grows with the pace the two close at
        const float span = lengths + std::clamp(std::fabs(closing) * endLead, kTouch, endMargin);
        if (ahead > lengths) {
            const float gap = ahead - lengths;
            // an oncoming car comes to meet the bike: they meet well short of where it is now
            e.contact = closing > bike.speed ? gap * bike.speed / closing : gap;
            if (e.contact >= lookAhead) continue;
            // one the bike does not close on is not reached while it sweeps past its tail, but
            // it still shuts its own line: the bike may speed up onto it
            e.from = closing > kMoving ? std::max(0.0f, ahead - span) / closing : kNoTime;
            e.to = closing > kMoving ? (ahead + span) / closing : kNoTime;
            e.passed = closing > kPassing;
        } else if (ahead >= -lengths) {
            e.alongside = true;
            e.to = closing > kMoving    ? (ahead + span) / closing
                   : closing < -kMoving ? (span - ahead) / -closing
                                        : kNoTime;
            e.passed = std::fabs(closing) > kPassing;
        } else {
            if (closing > -kMoving) continue;  // falling behind: no threat
            e.from = (-ahead - span) / -closing;
            if (e.from > kBehindLook) continue;
            // one right behind in the bike's own line is taken off the road by the rear ray
            if (std::fabs(car.x - bike.x) < e.reach) continue;
            e.to = (span - ahead) / -closing;
            e.fromBehind = true;
        }
        // a car changing lanes holds both its lanes until it is well into the new one
        const float drifted = car.x + car.sideSpeed * sideDrift;
        const float low = std::min(car.x, drifted), high = std::max(car.x, drifted);
        e.low = low - e.reach - sideMargin;
        e.high = high + e.reach + sideMargin;
        e.near = low - e.reach - closePassReach;
        e.far = high + e.reach + closePassReach;
        // the bike's sideways pace grows with its speed and its handling
        e.sweptByFrom = lateralSpeed * std::max(0.0f, e.from - steerDelay);
        e.sweptByTo = quickLateralSpeed * std::max(0.0f, e.to - quickSteerDelay);
        out[count++] = e;
    }
    return count;
}

AutopilotLine Autopilot::Look(const AutopilotBike& bike, std::span<const AutopilotCar> cars,
                              float x) const {
    Encounter seen[kMaxCars];
    const int count = Encounters(bike, cars, seen);
    return Look(bike, std::span<const Encounter>(seen, static_cast<size_t>(count)), x);
}

AutopilotLine Autopilot::Look(const AutopilotBike& bike, std::span<const Encounter> encounters,
                              float x) const {
    const float direction = x > bike.x ? 1.0f : -1.0f;
    const float travel = std::fabs(x - bike.x);
    // where the sweep towards `x` may have brought the bike, having swept `swept` sideways
    auto xAt = [&](float swept) { return bike.x + direction * std::min(travel, swept); };
    AutopilotLine line{lookAhead, lookAhead, bike.speed, false, false};
    float closestPass = lookAhead;
    for (const Encounter& e : encounters) {
        if (e.contact >= line.free && !e.fromBehind) continue;
        const float a = xAt(e.sweptByFrom);  // by e.from at the least
        const float b = xAt(e.sweptByTo);    // by e.to at the most
        const bool endsClear = x <= e.low || x >= e.high;
        bool inTheWay;
        if (e.alongside) {
            // beside it already: the bike must not end up where it goes nor cross its path
            inTheWay = !endsClear || (x - e.x) * (bike.x - e.x) < 0;
        } else {
            // leaving the berth of a car: only touching it on the way counts
            const bool leaving = (x - bike.x) * (bike.x - e.x) > 0;
            const float berth = leaving ? sideMargin - kTouch : 0.0f;
            const bool sweepsInto = e.from < kNoTime && std::max(a, b) > e.low + berth &&
                                    std::min(a, b) < e.high - berth;
            inTheWay = sweepsInto || (!e.fromBehind && !endsClear);
        }
        if (!inTheWay) {
            if (e.passed && std::max(a, b) > e.near && std::min(a, b) < e.far)
                closestPass = std::min(closestPass, e.contact);
        } else if (e.fromBehind) {
            line.cutsIn = true;
        } else {
            line.free = e.contact;
            if (!e.alongside) {
                line.ahead = e.contact;
                line.blockerSpeed = e.speed;
            }
        }
    }
    line.closePass = closestPass < line.free;
    return line;
}

AutopilotKeys Autopilot::Decide(const AutopilotBike& bike, std::span<const AutopilotCar> cars,
                                std::span<const float> lanes) {
    AutopilotKeys keys;
    if (bike.crashed) return keys;
    const bool crashDue = crashAfter >= 0 && bike.rideTime >= crashAfter;
    if (crashDue) {
        if (const std::optional<float> aim = crashCourse.Aim(bike, cars)) {
            keys = Steer(bike, *aim);
            keys.gas = true;
            return keys;
        }
    }
    if (!hasChoice) {
        chosenX = bike.x;
        hasChoice = true;
    }
    const std::span<const Encounter> seen(encounters,
                                          static_cast<size_t>(Encounters(bike, cars, encounters)));
    const float lowest = bike.leftLimit + bike.halfWidth + 1.5f;
    const float highest = bike.rightLimit - bike.halfWidth - 1.5f;
    float bestX = chosenX;
    std::optional<AutopilotLine> best;
    float bestScore = -1e9f;
    auto weigh = [&](float x) {
        x = std::clamp(x, lowest, highest);
        const AutopilotLine line = Look(bike, seen, x);
        float score = line.free - kWideBerth * std::fabs(x - bike.x);
        if (line.closePass) score += closePassBonus * line.free / lookAhead;
        if (line.cutsIn) score -= lookAhead;
        if (std::fabs(x - chosenX) < kSameLine) score += switchGain;  // staying needs no reason
        if (score > bestScore) {
            bestScore = score;
            best = line;
            bestX = x;
        }
    };
    weigh(chosenX);
    for (size_t i = 0; i < lanes.size(); ++i) {
        weigh(lanes[i]);
        if (i + 1 < lanes.size()) weigh(0.5f * (lanes[i] + lanes[i + 1]));
    }
    // the road's edges, a way round a car that drifts into an outer lane
    weigh(lowest);
    weigh(highest);
    // close beside each car the bike is about to pass, wherever its lane change takes it:
    // where the near misses are
    const float closer = closePassGap - sideMargin;
    for (const Encounter& e : seen) {
        if (!e.passed || e.fromBehind) continue;
        weigh(e.low - closer);
        weigh(e.high + closer);
    }
    if (!best) best = Look(bike, seen, chosenX);  // no line scored at all: keep the chosen one
    chosenX = bestX;
    keys = Steer(bike, chosenX);
    Throttle(bike, *best, keys);
    const bool onLine = std::fabs(chosenX - bike.x) < kSameLine;
    keys.wheelie = bike.wheeling ? !keys.brake
                                 : bike.wheelieCharged && onLine && best->free >= wheelieClearRoad;
    // too slow yet to go down: full throttle along the clearest line
    if (crashDue) keys = {.gas = true, .left = keys.left, .right = keys.right};
    return keys;
}

void Autopilot::Throttle(const AutopilotBike& bike, const AutopilotLine& line,
                         AutopilotKeys& keys) const {
    if (line.ahead >= lookAhead) {
        keys.gas = true;
        return;
    }
    // the fastest the bike may ride and still slow to the car's pace a gap behind it
    const float pace = std::max(0.0f, line.blockerSpeed);
    const float room = std::max(0.0f, line.ahead - followGap);
    const float allowed = std::sqrt(pace * pace + 2 * brakingDecel * room);
    keys.gas = bike.speed < allowed - 0.5f;
    keys.brake = bike.speed > allowed + 1.0f;
}

AutopilotKeys Autopilot::Steer(const AutopilotBike& bike, float target) const {
    AutopilotKeys keys;
    // a lateral pace that shrinks as the line comes near, so the bike settles on it
    const float wanted = steerGain * (target - bike.x);
    keys.right = bike.lateralVelocity < wanted - steerTolerance;
    keys.left = bike.lateralVelocity > wanted + steerTolerance;
    return keys;
}

}  // namespace game
