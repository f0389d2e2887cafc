#include "content/traffic/TrafficLayers.h"

#include "engine/physics/Layers.h"

namespace content {

void TrafficLayers::Register() {
    engine::Layers::SetName(trafficCar, "TrafficCar");
    engine::Layers::SetName(trafficCarVolume, "TrafficCarVolume");
    engine::Layers::SetName(player, "Player");
}

}  // namespace content
