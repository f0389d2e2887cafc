/*
 * Turns the vehicle table into templates that build whole traffic cars. Load reads and checks the
 * asset, Table keeps the one loaded copy, and PoolEntries pairs a template from Build with a count
 * for each shape. Build makes the meshes, materials and engine sound once; BuildVehicle then runs
 * for each car and hangs body, wheels and lamps on its root. Root height 0 is the ground, and the
 * car points along +z.
 */
#include "content/traffic/TrafficVehicles.h"

#include <cmath>

#include "content/audio/GameClips.h"
#include "content/traffic/TrafficLayers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/GlowLight.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/Resources.h"
#include "game/traffic/Krel_LightBox.h"
#include "game/traffic/Krel_TrafficCar.h"

namespace content {

namespace {

// A car faster than any bike, more cars than the pool could hold, or a first car beyond the
// road ever built is a typing slip, not a tuning.
constexpr float kFastestCar = 200;  // m/s
constexpr int kMostCars = 1000;
constexpr float kFarthestCar = 10'000;  // m

constexpr glm::vec4 headColor{1.0f, 0.95f, 0.8f, 1.0f};
constexpr glm::vec4 brakeColor{1.0f, 0.05f, 0.02f, 1.0f};
constexpr glm::vec4 indicatorColor{1.0f, 0.55f, 0.0f, 1.0f};

constexpr glm::vec4 glass{0.12f, 0.16f, 0.2f, 1.0f};
constexpr glm::vec4 tyre{0.08f, 0.08f, 0.09f, 1.0f};
constexpr glm::vec4 trim{0.25f, 0.25f, 0.27f, 1.0f};

/// What every instance of one template shares: its meshes and materials.
struct VehicleLook {
    // The colours are baked into the body and wheel meshes, which is why both can be drawn with
    // the one paint material.
    std::shared_ptr<engine::Mesh> body;
    std::shared_ptr<engine::Mesh> wheel;
    std::shared_ptr<engine::Mesh> lens;
    std::shared_ptr<engine::Material> paint;
    std::shared_ptr<engine::Material> lensMaterial;
};

// A low box body with a glass band under the roof; tall vehicles get a cab at the front.
std::shared_ptr<engine::Mesh> BodyMesh(const VehicleShape& s) {
    engine::MeshBuilder b;
    const glm::vec3 size = s.size;
    // Below 2 m the lower body takes 55% of the height, from 2 m up 75%. A height of 1.4 gives
    // 0.77 m of body and 0.63 m of cabin; a height of 3 gives 2.25 and 0.75.
    const float lowerHeight = size.y < 2.0f ? 0.55f * size.y : 0.75f * size.y;
    const float cabinHeight = size.y - lowerHeight;
    const float wheelGap = 0.6f * s.wheelRadius;
    // The mesh is centred on the full size, so its ground level is -size.y / 2. The painted box
    // starts wheelGap above that, 0.198 m for a 0.33 m wheel, and ends at lowerHeight.
    b.AddBox({0, -0.5f * size.y + wheelGap + 0.5f * (lowerHeight - wheelGap), 0},
             {size.x, lowerHeight - wheelGap, size.z}, s.color);
    // A low car 4.4 m long gets a 2.42 m cabin set back by 0.22 m; on a tall vehicle the glass
    // band and roof run the full length.
    const float cabinLength = size.y < 2.0f ? 0.55f * size.z : size.z;
    const float cabinZ = size.y < 2.0f ? -0.05f * size.z : 0.0f;
    const float top = -0.5f * size.y + lowerHeight;
    // The glass stops under the roof: two faces in one plane fight over the depth test, and far
    // away, where depth is coarse, they draw as stripes.
    const float roof = 0.08f;
    b.AddBox({0, top + 0.5f * (cabinHeight - roof), cabinZ},
             {0.92f * size.x, cabinHeight - roof, cabinLength}, glass);
    b.AddBox({0, 0.5f * size.y - 0.5f * roof, cabinZ}, {0.94f * size.x, roof, cabinLength},
             s.color);
    // This strip is centred on the front face, so half of its 0.1 m depth stands out from the
    // paint.
    b.AddBox({0, -0.5f * size.y + wheelGap + 0.1f, 0.5f * size.z}, {size.x, 0.2f, 0.1f}, trim);
    return b.Build(s.name + " body");
}

VehicleLook MakeLook(const VehicleShape& s) {
    VehicleLook look;
    look.body = BodyMesh(s);
    engine::MeshBuilder wheel;
    // The axis lies along x, across the car. The radius comes from the shape, so each look needs
    // its own wheel mesh.
    wheel.AddCylinder({0, 0, 0}, s.wheelRadius, 0.28f, 8, engine::Axis::X, tyre);
    look.wheel = wheel.Build("wheel");
    look.lens = engine::MeshBuilder::Box({0.3f, 0.14f, 0.05f});
    look.paint = std::make_shared<engine::Material>(s.name + " paint");
    look.lensMaterial = std::make_shared<engine::Material>("lamp lens");
    look.lensMaterial->SetUnlit(true);
    return look;
}

engine::GlowLight& AddLamp(engine::SceneObject& car, const VehicleLook& look, const char* name,
                           const glm::vec3& at, const glm::vec4& color) {
    // The lamp is a child of the car's root, not of the body, so its position is measured from the
    // ground.
    engine::SceneObject& lamp = car.GetWorld().CreateObject(name, &car);
    lamp.GetTransform().SetLocalPosition(at);
    auto& light = lamp.AddComponent<engine::GlowLight>(color, 0.0f, 0.35f);
    auto& lensRenderer = lamp.AddComponent<engine::MeshRenderer>(look.lens, look.lensMaterial);
    // each lens shows its own lamp, so it has its own material, made with the car rather than
    // on its first lit frame mid-ride
    lensRenderer.OwnMaterial();
    lamp.AddComponent<game::Krel_LightBox>();
    return light;
}

void AddLamps(engine::SceneObject& root, game::Krel_TrafficCar& car, const VehicleShape& s,
              const VehicleLook& look) {
    const glm::vec3 size = s.size;
    // For the default 1.8 by 1.4 by 4.4 m shape the head lamps sit at x 0.6 and z 2.23. The lens
    // is 0.05 deep, so its back is at 2.205, just clear of the body's face at 2.2 and not sunk
    // into it.
    const float x = 0.5f * size.x - 0.3f;
    const float front = 0.5f * size.z + 0.03f;
    const float y = 0.6f * s.wheelRadius + 0.35f;
    // The side at negative x comes first, so signalLights holds front and rear of that side at 0
    // and 1, and of the other side at 2 and 3. Head and brake lamps are 0 and 1 in the same order.
    for (float side : {-1.0f, 1.0f}) {
        car.headLights.emplace_back(
            &AddLamp(root, look, "HeadLight", {side * x, y, front}, headColor));
        car.brakeLights.emplace_back(
            &AddLamp(root, look, "BrakeLight", {side * x, y, -front}, brakeColor));
        car.signalLights.emplace_back(
            &AddLamp(root, look, "IndicatorFront", {side * (x + 0.2f), y, front}, indicatorColor));
        car.signalLights.emplace_back(
            &AddLamp(root, look, "IndicatorRear", {side * (x + 0.2f), y, -front}, indicatorColor));
    }
}

void AddWheels(engine::SceneObject& root, game::Krel_TrafficCar& car, const VehicleShape& s,
               const VehicleLook& look) {
    const float x = 0.5f * s.size.x - 0.1f;
    // With the default shape the axles are at z 1.505 and -1.505, and the wheels at x 0.8 either
    // way. A wheel's centre is one radius up, so the tyre just touches the ground. The front pair
    // is added before the rear pair.
    const float z = 0.5f * s.size.z - 1.5f * s.wheelRadius - 0.2f;
    for (float zs : {1.0f, -1.0f})
        for (float xs : {-1.0f, 1.0f}) {
            engine::SceneObject& wheel = root.GetWorld().CreateObject("Wheel", &root);
            wheel.GetTransform().SetLocalPosition({xs * x, s.wheelRadius, zs * z});
            wheel.AddComponent<engine::MeshRenderer>(look.wheel, look.paint);
            car.wheelModels.emplace_back(&wheel);
        }
}

void BuildVehicle(engine::SceneObject& root, const VehicleShape& s, const VehicleLook& look,
                  const engine::ClipPtr& engineSound) {
    root.AddComponent<engine::Rigidbody>().SetMass(1500.0f);
    auto& car = root.AddComponent<game::Krel_TrafficCar>(
        game::TrafficCarSettings{.frontLength = 0.5f * s.size.z,
                                 .halfWidth = 0.5f * s.size.x,
                                 .maximumSpeed = s.maximumSpeed});
    car.engineSound = engineSound;

    engine::SceneObject& body = root.GetWorld().CreateObject("Body", &root);
    body.SetTag("TrafficCar");
    body.SetLayer(TrafficLayers::trafficCar);
    // Mesh and box are centred on this object, so it is raised by half the height to stand on the
    // root's ground level. The solid box has the full size and so also fills the gap left under
    // the painted body.
    body.GetTransform().SetLocalPosition({0.0f, 0.5f * s.size.y, 0.0f});
    body.AddComponent<engine::MeshRenderer>(look.body, look.paint);
    auto& box = body.AddComponent<engine::BoxCollider>();
    box.SetSize(s.size);
    car.bodyCollider = &box;
    // the detection volume hangs below the body so it keeps its own layer when the car moves
    // its direct children onto the traffic-car layer
    car.CreateTriggerVolume_Older();

    AddWheels(root, car, s, look);
    AddLamps(root, car, s, look);
}

}  // namespace

namespace {

// All fields are read before any range is checked. If one could not be read the checks are
// skipped, so a value that was never read properly adds no second error.
VehicleShape ReadVehicle(engine::DataDocument& doc, const engine::DataNode& n) {
    VehicleShape v;
    v.name = n["name"].AsString();
    v.size = n["size"].AsVec3();
    v.maximumSpeed = n["maximumSpeed"].AsFloatIn(0, kFastestCar);
    v.wheelRadius = n["wheelRadius"].AsFloat();
    v.frequence = n["frequence"].AsInt();
    v.color = n["color"].AsVec4();
    if (!doc.Ok()) return v;
    if (v.name.empty()) doc.AddError(n["name"], "must not be empty");
    if (v.size.x <= 0 || v.size.y <= 0 || v.size.z <= 0) doc.AddError(n["size"], "must be above 0");
    if (v.wheelRadius <= 0) doc.AddError(n["wheelRadius"], "must be above 0");
    if (v.frequence < 0) doc.AddError(n["frequence"], "must not be negative");
    // The error is put on the channel itself: a green of 1.2 is reported at color[1].
    for (int i = 0; i < 4; ++i)
        if (v.color[i] < 0 || v.color[i] > 1) doc.AddError(n["color"][i], "must be 0 to 1");
    return v;
}

InitialTraffic ReadInitialTraffic(engine::DataDocument& doc, const engine::DataNode& n) {
    InitialTraffic t;
    t.count = n["count"].AsIntIn(0, kMostCars);
    t.minDistance = n["minDistance"].AsFloat();
    t.maxDistance = n["maxDistance"].AsFloatIn(0, kFarthestCar);
    if (!doc.Ok()) return t;
    if (t.minDistance < 0) doc.AddError(n["minDistance"], "must not be negative");
    // Equal distances pass, which puts the whole scatter at one distance.
    if (t.maxDistance < t.minDistance)
        doc.AddError(n["maxDistance"], "must not be below minDistance");
    return t;
}

}  // namespace

// Everything is gathered in a local table and moved to out only at the end, so a failed load
// leaves out as it was. The loop tests the document before each vehicle and stops after the first
// bad one.
bool TrafficVehicles::Load(std::string_view name, TrafficTable& out, std::string& error) {
    engine::DataDocument doc = engine::Resources::Load(name);
    engine::DataNode root = doc.Root();
    TrafficTable table;
    engine::DataNode list = root["vehicles"];
    if (doc.Ok() && list.Size() == 0) doc.AddError(list, "lists no vehicles");
    for (size_t i = 0; doc.Ok() && i < list.Size(); ++i)
        table.vehicles.push_back(ReadVehicle(doc, list[i]));
    if (doc.Ok()) table.initialTraffic = ReadInitialTraffic(doc, root["initialTraffic"]);
    if (!doc.Ok()) {
        error = doc.Error();
        return false;
    }
    out = std::move(table);
    return true;
}

// The first call loads the table and later calls return the same object, so a failed load is not
// tried again. In that case the vehicle list is empty while initialTraffic keeps its defaults.
const TrafficTable& TrafficVehicles::Table() {
    static const TrafficTable table = [] {
        TrafficTable loaded;
        std::string error;
        if (!Load(assetName, loaded, error))
            engine::Log::Error("content", "The traffic table could not be loaded: {}", error);
        return loaded;
    }();
    return table;
}

// The template holds its own copy of the shape and a share of the look, so it may outlive the
// argument. Each call makes a new set of meshes and materials; cars from one template share
// theirs.
engine::Template TrafficVehicles::Build(const VehicleShape& shape) {
    auto look = std::make_shared<VehicleLook>(MakeLook(shape));
    engine::ClipPtr sound = EngineLoop();
    return {shape.name, [shape, look, sound](engine::SceneObject& root) {
                BuildVehicle(root, shape, *look, sound);
            }};
}

engine::ClipPtr TrafficVehicles::EngineLoop() {
    return GameClips::Get(GameClip::TrafficEngine);
}

std::vector<game::TrafficCars> TrafficVehicles::PoolEntries(int total) {
    int authored = 0;
    for (const VehicleShape& s : Shapes()) authored += s.frequence;
    std::vector<game::TrafficCars> out;
    int given = 0;
    for (const VehicleShape& s : Shapes()) {
        int count = s.frequence;
        if (total > 0) {
            // cumulative rounding, so the counts add up to `total` exactly
            given += s.frequence;
            // Each shape gets the difference between two rounded-down running totals. Counts of 3,
            // 1 and 2 with a total of 10 run through 5, 6 and 10, giving 5, 1 and 4. With a total
            // of 2 they give 1, 0 and 1, so a shape can end up with no cars.
            count = static_cast<int>(static_cast<long>(total) * given / authored) -
                    static_cast<int>(static_cast<long>(total) * (given - s.frequence) / authored);
        }
        out.push_back({Build(s), count});
    }
    return out;
}

}  // namespace content
