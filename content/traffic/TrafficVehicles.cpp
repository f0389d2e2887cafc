#include "content/traffic/TrafficVehicles.h"

#include "content/traffic/TrafficLayers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/traffic/Krel_TrafficCar.h"
#include "game/traffic/TrafficLamp.h"

namespace content {

namespace {

constexpr glm::vec4 headColor{1.0f, 0.95f, 0.8f, 1.0f};
constexpr glm::vec4 brakeColor{1.0f, 0.05f, 0.02f, 1.0f};
constexpr glm::vec4 indicatorColor{1.0f, 0.55f, 0.0f, 1.0f};

game::TrafficLamp& AddLamp(engine::SceneObject& car, const char* name, const glm::vec3& at,
                           const glm::vec4& color) {
    engine::SceneObject& lamp = car.GetWorld().CreateObject(name, &car);
    lamp.GetTransform().SetLocalPosition(at);
    auto& l = lamp.AddComponent<game::TrafficLamp>();
    l.color = color;
    return l;
}

void AddLamps(engine::SceneObject& root, game::Krel_TrafficCar& car, const glm::vec3& size) {
    const float x = 0.5f * size.x - 0.25f;
    const float front = 0.5f * size.z;
    const float y = 0.45f * size.y;
    for (float side : {-1.0f, 1.0f}) {
        car.headLights.emplace_back(&AddLamp(root, "HeadLight", {side * x, y, front}, headColor));
        car.brakeLights.emplace_back(
            &AddLamp(root, "BrakeLight", {side * x, y, -front}, brakeColor));
        car.signalLights.emplace_back(
            &AddLamp(root, "IndicatorFront", {side * (x + 0.15f), y, front}, indicatorColor));
        car.signalLights.emplace_back(
            &AddLamp(root, "IndicatorRear", {side * (x + 0.15f), y, -front}, indicatorColor));
    }
}

void AddWheels(engine::SceneObject& root, game::Krel_TrafficCar& car, const VehicleShape& s) {
    const float x = 0.5f * s.size.x - 0.1f;
    const float z = 0.5f * s.size.z - 1.5f * s.wheelRadius - 0.2f;
    for (float zs : {1.0f, -1.0f})
        for (float xs : {-1.0f, 1.0f}) {
            engine::SceneObject& wheel = root.GetWorld().CreateObject("Wheel", &root);
            wheel.GetTransform().SetLocalPosition({xs * x, s.wheelRadius, zs * z});
            car.wheelModels.emplace_back(&wheel);
        }
}

void BuildVehicle(engine::SceneObject& root, const VehicleShape& s) {
    root.AddComponent<engine::Rigidbody>().SetMass(1500.0f);
    auto& car = root.AddComponent<game::Krel_TrafficCar>();
    car.maximumSpeed = s.maximumSpeed;
    car.frontLength = 0.5f * s.size.z;
    car.halfWidth = 0.5f * s.size.x;

    engine::SceneObject& body = root.GetWorld().CreateObject("Body", &root);
    body.SetTag("TrafficCar");
    body.SetLayer(TrafficLayers::trafficCar);
    body.GetTransform().SetLocalPosition({0.0f, 0.5f * s.size.y, 0.0f});
    auto& box = body.AddComponent<engine::BoxCollider>();
    box.SetSize(s.size);
    car.bodyCollider = &box;
    // the detection volume hangs below the body so it keeps its own layer when the car moves
    // its direct children onto the traffic-car layer
    car.CreateTriggerVolume_Older();

    AddWheels(root, car, s);
    AddLamps(root, car, s.size);
}

}  // namespace

const std::vector<VehicleShape>& TrafficVehicles::Shapes() {
    static const std::vector<VehicleShape> shapes{
        {"Car", {1.8f, 1.45f, 4.5f}, 14.0f, 0.33f, 5},
        {"Hatchback", {1.7f, 1.5f, 3.8f}, 12.0f, 0.31f, 5},
        {"Van", {2.0f, 2.2f, 5.2f}, 11.0f, 0.36f, 3},
        {"Truck", {2.5f, 3.3f, 9.0f}, 9.0f, 0.5f, 2},
        {"Bus", {2.55f, 3.1f, 12.0f}, 8.0f, 0.5f, 2},
    };
    return shapes;
}

engine::Template TrafficVehicles::Build(const VehicleShape& shape) {
    return {shape.name, [shape](engine::SceneObject& root) { BuildVehicle(root, shape); }};
}

std::vector<game::TrafficCars> TrafficVehicles::PoolEntries() {
    std::vector<game::TrafficCars> out;
    for (const VehicleShape& s : Shapes()) out.push_back({Build(s), s.frequence});
    return out;
}

}  // namespace content
