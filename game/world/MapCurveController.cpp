/*
 * Runs the bends as one endless routine that takes steps off curveCycle and tweens currentCurveHor
 * or currentCurveVer to each step's target. Each tween update goes through UpdateCurves, which
 * hands both values to the bend controller. StartCurving and StopCurving use curveRoutine to tell
 * whether the routine is running.
 */
#include "game/world/MapCurveController.h"

#include <array>
#include <utility>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/render/WorldBendController.h"
#include "engine/tween/Tweens.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/rider/BikeController.h"

namespace game {

void MapCurveController::OnStart() {
    StartCurving();
}

void MapCurveController::StartCurving() {
    if (curveRoutine) return;
    Krel_GamePlayHandler* handler = Krel_GamePlayHandler::Instance();
    if (worldBendingController && handler && handler->bikeController)
        worldBendingController->SetBendPivot(&handler->bikeController->GetObject());
    FillCurveCycle();
    curveRoutine = StartRoutine(CurveRoutine());
}

void MapCurveController::StopCurving() {
    if (curveRoutine) StopRoutine(curveRoutine);
    curveRoutine = {};
    // The tween is driven apart from the routine, so it has to be killed as well or the bend would
    // go on moving. TweenAxis tags it with this component for that purpose.
    engine::Tweens::Kill(this);
}

void MapCurveController::FillCurveCycle() {
    std::array<CurveStep, 4> steps{{{true, maxHorizontalCurve},
                                    {true, -maxHorizontalCurve},
                                    {false, maxVerticalCurve},
                                    {false, -maxVerticalCurve}}};
    // Swaps each place with itself or a later one, which makes all 24 orders equally likely.
    for (int i = 0; i < 4; ++i) std::swap(steps[i], steps[engine::Random::Range(i, 4)]);
    for (const CurveStep& s : steps) curveCycle.push_back(s);
}

engine::Routine MapCurveController::CurveRoutine() {
    co_await engine::WaitSeconds{startDelay};
    for (;;) {
        if (curveCycle.empty()) FillCurveCycle();
        const CurveStep step = curveCycle.front();
        curveCycle.pop_front();
        if (step.horizontal)
            co_await TweenHorizontal(step.target);
        else
            co_await TweenVertical(step.target);
        co_await engine::WaitSeconds{holdDuration};
        // Both axes are returned although one was bent; the other goes from 0 to 0 and still takes
        // its curveDuration. With the defaults that gives 2 + 2 + 2 + 2 + 2 = 10 s per step.
        co_await TweenHorizontal(0);
        co_await TweenVertical(0);
        co_await engine::WaitSeconds{intervalBetweenCurves};
    }
}

engine::Routine MapCurveController::TweenHorizontal(float target) {
    co_await TweenAxis(currentCurveHor, target);
}

engine::Routine MapCurveController::TweenVertical(float target) {
    co_await TweenAxis(currentCurveVer, target);
}

engine::Routine MapCurveController::TweenAxis(float& value, float target) {
    // The tween reads and writes through this pointer on later frames, so value must be a member
    // and not a local.
    float* field = &value;
    engine::TweenHandle tween = engine::Tweens::To([field] { return *field; },
                                                   [this, field](float v) {
                                                       *field = v;
                                                       UpdateCurves();
                                                   },
                                                   target, curveDuration)
                                    .SetTarget(this);
    while (tween.IsActive()) co_await engine::NextFrame{};
}

void MapCurveController::UpdateCurves() {
    if (!worldBendingController) return;
    worldBendingController->SetHorizontalBendSize(currentCurveHor);
    worldBendingController->SetVerticalBendSize(currentCurveVer);
}

}  // namespace game
