#pragma once
// Animates the world bend: after 8 s of straight road, a shuffled cycle of four bends (left,
// right, up, down), each eased in over curveDuration, held for holdDuration, returned to straight
// one axis after the other, then straight for intervalBetweenCurves. With the defaults a bend
// takes 10 s and a cycle 40 s; every cycle holds each bend once. Game time: the cycle halts while
// the game is frozen.

#include <deque>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class WorldBendController;
}

namespace game {

class MapCurveController : public engine::Component {
  public:
    /// One bend of a cycle: one axis animated to one target.
    struct CurveStep {
        bool horizontal = true;
        float target = 0;
    };

    /// Straight time at the start of the run, s.
    static constexpr float startDelay = 8;

    // ---- authored ----
    engine::Ref<engine::WorldBendController> worldBendingController;
    float maxHorizontalCurve = 30;    ///< bend size, used as + and -
    float maxVerticalCurve = 30;      ///< bend size, used as + and -
    float curveDuration = 2;          ///< s to bend in, and for each axis to return
    float holdDuration = 2;           ///< s a bend is held
    float intervalBetweenCurves = 2;  ///< s straight between bends

    // ---- running ----
    float currentCurveHor = 0;
    float currentCurveVer = 0;
    std::deque<CurveStep> curveCycle;  ///< bends still to come in this cycle
    engine::RoutineHandle curveRoutine;

    /// Starts the cycle with the rider as the bend's pivot; ignored while it runs.
    void StartCurving();
    /// Stops the cycle; a bend in progress stays where it is.
    void StopCurving();
    /// Appends the four bends in a freshly shuffled order.
    void FillCurveCycle();
    void UpdateCurves();

    void OnStart() override;

  private:
    engine::Routine CurveRoutine();
    engine::Routine TweenHorizontal(float target);
    engine::Routine TweenVertical(float target);
    engine::Routine TweenAxis(float& value, float target);
};

}  // namespace game
