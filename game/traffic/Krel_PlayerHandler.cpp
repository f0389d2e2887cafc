/*
 * Tallies a run while it is started and not crashed. OnFrame reads the bike's speed and updates
 * distance, score, timers and the combo's expiry, while OnPhysicsStep casts the rays and uses that
 * stored speed to judge near misses. RegisterNearMiss raises the shared counters and then pays out
 * according to the mode. GameOver stops the tallying and turns the totals into payouts for the
 * flow controller.
 */
#include "game/traffic/Krel_PlayerHandler.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/storage/Prefs.h"
#include "game/audio/Krel_CreateAudioSource.h"
#include "game/audio/SoundManager.h"
#include "game/core/Krel_DunewickProperties.h"
#include "game/core/ModeEnum.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/modes/EndlessModeController.h"
#include "game/rider/BikeController.h"
#include "game/traffic/Krel_TrafficCar.h"
#include "game/traffic/NearMissScoring.h"

namespace game {

namespace {}  // namespace

bool Krel_PlayerHandler::Counting() const {
    return !crashed && Krel_GamePlayHandler::IsGameStarted();
}

void Krel_PlayerHandler::OnEnable() {
    // one source for the rider's life: enabling the handler again keeps the one it has
    if (hornSource) return;
    hornSource = Krel_CreateAudioSource::NewAudioSource(GetObject(), "Horn", 10.0f, 100.0f, 1.0f,
                                                        hornClip, true, false, false);
}

void Krel_PlayerHandler::OnFrame() {
    if (!Counting()) return;
    const Krel_DunewickProperties& tuning = Krel_DunewickProperties::Get();
    const float dt = engine::Time::DeltaTime();
    const BikeController* bike = Krel_GamePlayHandler::RiderBike();
    // Without a bike the speed falls to 0; the side rays read this same field on later physics
    // steps.
    speed = bike ? bike->GetLastFrameSpeedMs() : 0.0f;
    const glm::vec3 position = GetTransform().Position();
    distance += glm::distance(position, previousPosition) / 1000.0f;
    previousPosition = position;
    // Speed times time is metres, so this gives one point for each 20 m: 20 m/s held for one
    // second adds 20 * 0.05 = 1.
    if (speed >= static_cast<float>(tuning._minimumSpeedForGainScore)) score += speed * dt * 0.05f;
    const auto highSpeed = static_cast<float>(tuning._minimumSpeedForHighSpeed);
    if (speed >= highSpeed) {
        // The current timer measures one unbroken stretch and drops to 0 below the limit; the
        // total keeps growing and is what GameOver pays for.
        highSpeedCurrent += dt;
        highSpeedTotal += dt;
    } else {
        highSpeedCurrent = 0;
    }
    // In two-way traffic the half of the road at x <= 0 is the oncoming side; with one-way traffic
    // this is false everywhere.
    const bool oncomingSide =
        position.x <= 0.0f && Krel_GamePlayHandler::CurrentTrafficType() == TrafficType::TwoWay;
    // Half the high-speed limit is enough here: with a limit of 30 m/s, oncoming time runs from 15
    // m/s.
    if (speed >= 0.5f * highSpeed && oncomingSide) {
        opposideDirectionCurrent += dt;
        opposideDirectionTotal += dt;
    } else {
        opposideDirectionCurrent = 0;
    }
    comboTime += dt;
    // Each near miss sets comboTime back to 0, so the combo lasts as long as the gaps between them
    // stay shorter than the window; maxCombo is untouched.
    if (comboTime >= NearMissScoring::comboWindow) combo = 0;
}

void Krel_PlayerHandler::OnPhysicsStep() {
    if (!Counting()) return;
    const engine::SceneObject* com = COM.Get();
    const engine::Transform& axes = GetTransform();
    const glm::vec3 origin = com ? com->GetTransform().Position() : axes.Position();
    // Only the left ray passes true for the horn, so a car on the right makes no horn call.
    SideRay(origin, -axes.Right(), hasTrafficCarLeft, currentTrafficCarNameLeft, Side::Left, true);
    SideRay(origin, axes.Right(), hasTrafficCarRight, currentTrafficCarNameRight, Side::Right,
            false);
    BackRay(origin, -axes.Forward());
}

void Krel_PlayerHandler::SideRay(const glm::vec3& origin, const glm::vec3& direction, bool& has,
                                 std::string& name, Side side, bool horn) {
    engine::RaycastHit hit;
    const int mask = Krel_DunewickProperties::Get().trafficCarsLayer;
    if (engine::Physics::Raycast(origin, direction, hit, sideRayLength, mask,
                                 engine::QueryTriggers::Ignore)) {
        // While the ray hits, the name just follows the latest car. Two cars passing with no free
        // step between them therefore count as one near miss.
        has = true;
        name = hit.Object().Name();
        if (SoundManager* sound = horn ? SoundManager::Instance() : nullptr) sound->PlayHorn();
        return;
    }
    const auto threshold =
        static_cast<float>(Krel_DunewickProperties::Get()._minimumSpeedForGainScore);
    // Runs on the first step with a free ray. The flag is cleared afterwards even if the rider was
    // too slow, so the same pass cannot count later. The comparison is strict: exactly the
    // threshold speed earns distance score but no near miss.
    if (has && speed > threshold) RegisterNearMiss(side);
    has = false;
    name.clear();
}

void Krel_PlayerHandler::RegisterNearMiss(Side side) {
    ++nearMisses;
    ++combo;
    // Restarts the window that OnFrame checks, so the combo just raised gets its full time.
    comboTime = 0;
    maxCombo = std::max(maxCombo, combo);
    engine::Log::Info("traffic", "Near miss on the {} at {:.1f} m/s: combo {}, {} this run.",
                      side == Side::Left ? "left" : "right", speed, combo, nearMisses);
    const ModeEnum mode = Krel_GamePlayHandler::CurrentRunMode();
    if (mode == ModeEnum::policePursuit) {
        // The coins are stored and flushed before the events, so a listener that reads the
        // preference finds the new total.
        engine::Prefs::SetInt("numOfCoins",
                              engine::Prefs::GetInt("numOfCoins") + NearMissScoring::pursuitCoins);
        engine::Prefs::Flush();
        if (OnNearMiss.HasListeners())
            OnNearMiss.Raise(*this, static_cast<float>(NearMissScoring::pursuitCoins), side);
        if (onNearMissCoins.HasListeners()) onNearMissCoins.Raise();
    } else if (mode == ModeEnum::career) {
        if (careerModeNearMiss.HasListeners()) careerModeNearMiss.Raise();
        if (OnNearMiss.HasListeners()) OnNearMiss.Raise(*this, 0.1f, side);
    } else {
        // The bonus depends on the combo already raised above. The score takes it whole, while the
        // event and the endless mode get it cut to an integer: 12.5 would add 12.5 here and report
        // 12.
        const float bonus = NearMissScoring::EndlessBonus(combo);
        score += bonus;
        endlessScore = bonus;
        const int reported = static_cast<int>(bonus);
        if (OnNearMiss.HasListeners()) OnNearMiss.Raise(*this, static_cast<float>(reported), side);
        EndlessModeController::AddBonusScore(reported);
    }
}

void Krel_PlayerHandler::BackRay(const glm::vec3& origin, const glm::vec3& direction) {
    engine::RaycastHit hit;
    const int mask = Krel_DunewickProperties::Get().trafficCarsLayer;
    if (!engine::Physics::Raycast(origin, direction, hit, backRayLength, mask,
                                  engine::QueryTriggers::Ignore))
        return;
    // the solid body is a child of the car; the car component sits on its object or above
    if (auto* car = hit.Object().GetComponentInParent<Krel_TrafficCar>())
        car->BehindPlayerReAlignSelf();
}

void Krel_PlayerHandler::GameOver() {
    // Set first, so Counting is false from here on and the totals no longer change.
    crashed = true;
    const Krel_DunewickProperties& tuning = Krel_DunewickProperties::Get();
    const PayoutMultipliers payout{tuning._totalDistanceMoneyMP, tuning._totalNearMissMoneyMP,
                                   tuning._totalOverspeedMoneyMP, tuning._totalOppositeDirectionMP};
    const std::array<int, 4> payouts = NearMissScoring::Payouts(
        distance, nearMisses, highSpeedTotal, opposideDirectionTotal, payout);
    if (Krel_GamePlayHandler* flow = Krel_GamePlayHandler::Instance()) {
        flow->CrashedPlayer(*this, payouts);
        return;
    }
    engine::Log::Warning("traffic",
                         "Krel_PlayerHandler on \"{}\" found no flow controller; the end of the "
                         "run is not handed over.",
                         GetObject().Name());
}

}  // namespace game
