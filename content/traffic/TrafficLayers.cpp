#include "content/traffic/TrafficLayers.h"

#include "engine/physics/Layers.h"

namespace content {

void TrafficLayers::Register() {
    engine::Layers::SetName(trafficCar, "TrafficCar");
    engine::Layers::SetName(trafficCarVolume, "TrafficCarVolume");
    engine::Layers::SetName(player, "Player");
    // A detection volume measures the gap to the solid car ahead of it; nothing listens to two
    // volumes meeting, so Bullet never forms those pairs. The lane check asks by query and is
    // not affected.
    engine::Layers::IgnoreLayerCollision(trafficCarVolume, trafficCarVolume);
}

}  // namespace content
