#include "content/traffic/TrafficLayers.h"

#include "engine/physics/Layers.h"

namespace content {

void TrafficLayers::Register() {
    engine::Layers::SetName(trafficCar, "TrafficCar");
    engine::Layers::SetName(trafficCarVolume, "TrafficCarVolume");
    engine::Layers::SetName(player, "Player");
    // A detection volume measures the gap to the solid car ahead of it and reads nothing else it
    // meets: other volumes, the rider's volume, road markers and chase volumes are never paired
    // with it. The car's body still meets all of them, and the lane check and the pool's
    // placement ask by query, which the matrix does not touch.
    engine::Layers::SetCollisionMask(trafficCarVolume, TrafficCarMask());
}

}  // namespace content
