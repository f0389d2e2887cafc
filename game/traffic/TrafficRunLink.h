#pragma once
// What traffic and scoring read from the rest of the run, and the calls they make out of it:
// whether the race has started, the run's traffic type and weather, the current mode, the tuning
// values, the rider's object and speeds; the end of the run, the endless bonus and the sound cues.
// The gameplay scene's flow controller, bike, mode controllers and sound manager keep it current
// and bind the calls; tests and benchmarks set it directly. Process-wide; reset between tests.

#include <array>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/traffic/NearMissScoring.h"
#include "game/traffic/TrafficType.h"

namespace game {

struct TrafficRunState {
    bool gameStarted = false;
    TrafficType trafficModeType = TrafficType::OneWay;
    /// Every weather but day is dark: traffic switches its head lights on.
    bool darkWeather = false;
    /// Persisted current mode: 0 police pursuit, 1 career, anything else endless.
    int currentMode = 2;
    /// Layer mask of the traffic-car bodies (one layer: its index is the lowest set bit).
    int trafficCarsLayer = 0;
    /// Speed thresholds in m/s (the bike's speed unit) and money multipliers.
    int minimumSpeedForGainScore = 20;
    int minimumSpeedForHighSpeed = 30;
    PayoutMultipliers payout{360, 30, 20, 30};
};

struct TrafficRider {
    engine::Ref<engine::SceneObject> object;
    float curSpeed = 0;   ///< m/s
    float baseSpeed = 0;  ///< m/s
};

class TrafficRunLink {
  public:
    static TrafficRunState& Run();
    static TrafficRider& Rider();
    /// Index of the traffic-car layer: the lowest set bit of the mask, 0 for an empty mask.
    static int TrafficCarLayerIndex();
};

}  // namespace game
