#pragma once
// The traffic vehicle templates. Each builds the tree Krel_TrafficCar expects: the root with the
// car component and its body; a child "Body" tagged "TrafficCar" with the solid box; under it the
// detection volume "TriggerVolume"; four wheels; head, brake and indicator lamps.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Template.h"
#include "game/traffic/Krel_TrafficPooling.h"

namespace content {

/// The authored shape and pace of one kind of vehicle.
struct VehicleShape {
    std::string name;
    glm::vec3 size{1.8f, 1.4f, 4.4f};         ///< body width, height, length, m
    float maximumSpeed = 12.0f;               ///< m/s, cruise maximum before the placement draw
    float wheelRadius = 0.33f;                ///< m
    int frequence = 1;                        ///< instances in the pool
    glm::vec4 color{0.7f, 0.7f, 0.7f, 1.0f};  ///< paint
};

class TrafficVehicles {
  public:
    /// Car, hatchback, van, truck and bus: different sizes and top speeds.
    static const std::vector<VehicleShape>& Shapes();
    static engine::Template Build(const VehicleShape& shape);
    /// Every shape with its count, ready for the pool's template list; `total` > 0 shares that
    /// many cars out over the shapes in their authored proportion.
    static std::vector<game::TrafficCars> PoolEntries(int total = 0);
    /// The engine loop every vehicle plays (made once).
    static engine::ClipPtr EngineLoop();
};

}  // namespace content
