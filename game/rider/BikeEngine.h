#pragma once
// A bike's engine and gearbox, as each bike's record in resources/bikes.json carries it ("engine").
// The acceleration scale of the ride is FinalGearRatio x EngineTorqueConstant x
// mSpeedTorqueCoeff x top speed / 140.

#include <vector>

namespace game {

struct BikeEngine {
    /// Ratios by gear index; 0 and 1 are not driving gears, so a bike needs at least three.
    std::vector<float> GearRatio;
    float MaxEngineRPM = 12000;          ///< rpm, the limit
    float MinEngineRPM = 1000;           ///< rpm, idle
    float MaxEngineTorque = 120;         ///< full-throttle torque
    float EngineTorqueConstant = 30;     ///< in the acceleration scale
    float EngineFriction = 0.2f;         ///< friction torque per rad/s of engine speed
    float FinalGearRatio = 5.5f;         ///< final drive
    float GearRpmRatio = 0.5f;           ///< the automatic gear choice's ratio
    float mSpeedTorqueCoeff = 0.00017f;  ///< in the acceleration scale
};

}  // namespace game
