#pragma once
// What the traffic reads from the run and from the rider: whether the race has started, the run's
// traffic type and weather, the current mode, the traffic-car layer mask, and the rider's object
// and speeds. The gameplay scene's flow controller and bike keep it current every frame; tests
// and benchmarks set it directly. Process-wide; reset between tests.

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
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
