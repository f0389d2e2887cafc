#pragma once
// The traffic vehicle templates, from the vehicle kinds of resources/traffic.json. Each builds the
// tree Krel_TrafficCar expects: the root with the car component and its body; a child "Body"
// tagged "TrafficCar" with the solid box; under it the detection volume "TriggerVolume"; four
// wheels; head, brake and indicator lamps.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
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

/// The cars the pool scatters ahead of the rider at the start of a run.
struct InitialTraffic {
    int count = 7;
    float minDistance = 50;  ///< m ahead of the rider
    float maxDistance = 75;  ///< m ahead of the rider
};

/// What resources/traffic.json holds.
struct TrafficTable {
    std::vector<VehicleShape> vehicles;
    InitialTraffic initialTraffic;
};

class TrafficVehicles {
  public:
    static constexpr std::string_view assetName = "traffic";

    /// Reads the asset; false, with an error naming file and field, when it is malformed (no
    /// vehicles, an empty name, a size, speed or wheel radius not above 0, a negative count, a
    /// colour outside 0 to 1, a scatter window that is negative or the wrong way round).
    static bool Load(std::string_view name, TrafficTable& out, std::string& error);
    /// The game's traffic table, loaded once; no vehicles (with a log line) when it is bad.
    static const TrafficTable& Table();
    /// The vehicle kinds of the table: car, hatchback, van, truck and bus.
    static const std::vector<VehicleShape>& Shapes() { return Table().vehicles; }
    static engine::Template Build(const VehicleShape& shape);
    /// Every shape with its count, ready for the pool's template list; `total` > 0 shares that
    /// many cars out over the shapes in their authored proportion.
    static std::vector<game::TrafficCars> PoolEntries(int total = 0);
    /// The engine loop every vehicle plays (made once).
    static engine::ClipPtr EngineLoop();
};

}  // namespace content
