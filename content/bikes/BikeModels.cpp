#include "content/bikes/BikeModels.h"

#include <memory>

#include "content/audio/GameClips.h"
#include "content/traffic/TrafficLayers.h"
#include "content/world/HeadlightBeam.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/GlowLight.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Krel_DunewickProperties.h"
#include "game/rider/BikeController.h"
#include "game/rider/CameraFollow.h"
#include "game/rider/PlayerBikeProperties.h"
#include "game/rider/PlayerCollider.h"
#include "game/traffic/Krel_PlayerHandler.h"

namespace content {

namespace {

constexpr glm::vec4 tyre{0.07f, 0.07f, 0.08f, 1.0f};
constexpr glm::vec4 metal{0.55f, 0.56f, 0.6f, 1.0f};
constexpr glm::vec4 leather{0.1f, 0.09f, 0.08f, 1.0f};
constexpr glm::vec4 suit{0.2f, 0.22f, 0.28f, 1.0f};
constexpr float wheelRadius = 0.33f;

struct BikeLookMeshes {
    std::shared_ptr<engine::Mesh> model;
    std::shared_ptr<engine::Mesh> handlebar;
    std::shared_ptr<engine::Material> material;
};

// Frame, tank and seat in the bike's paint, two wheels and a crouched rider; z forward.
std::shared_ptr<engine::Mesh> ModelMesh(const BikeEntry& e) {
    const float half = 0.5f * e.look.length;
    engine::MeshBuilder b;
    for (float z : {half - wheelRadius, -half + wheelRadius})
        b.AddCylinder({0, wheelRadius, z}, wheelRadius, 0.18f, 10, engine::Axis::X, tyre);
    b.AddBox({0, 0.55f, 0}, {0.3f, 0.3f, e.look.length - 2 * wheelRadius}, e.look.paint);
    b.AddWedge({0, 0.82f, 0.2f}, {0.42f, 0.24f, 0.55f}, e.look.paint);
    b.AddBox({0, 0.82f, -0.3f}, {0.3f, 0.1f, 0.6f}, leather);
    b.AddBox({0, 0.45f, -0.1f}, {0.36f, 0.3f, 0.5f}, metal);
    b.AddBox({0, 1.15f, -0.1f}, {0.42f, 0.55f, 0.3f}, suit);
    b.AddBox({0, 1.5f, 0.05f}, {0.26f, 0.26f, 0.28f}, e.look.paint);
    return b.Build(e.bike.bikeName + " model");
}

// The rider's horn, named by the tuning record.
engine::ClipPtr HornClip() {
    const game::Krel_DunewickProperties* props = game::Krel_DunewickProperties::Instance();
    if (!props) return nullptr;
    engine::ClipPtr clip = GameClips::Find(props->hornClip);
    if (!clip)
        engine::Log::Error("audio",
                           "{}.json: hornClip '{}' names no clip; the rider's Horn source has "
                           "none. Name one of the game's clips, such as horn_car.",
                           game::Krel_DunewickProperties::assetName, props->hornClip);
    return clip;
}

BikeLookMeshes MakeLook(const BikeEntry& e) {
    BikeLookMeshes look;
    look.model = ModelMesh(e);
    engine::MeshBuilder bar;
    bar.AddCylinder({0, 0, 0}, 0.025f, 0.7f, 6, engine::Axis::X, metal);
    look.handlebar = bar.Build("handlebar");
    look.material = std::make_shared<engine::Material>(e.bike.bikeName + " paint");
    return look;
}

engine::SceneObject& Child(engine::SceneObject& root, const char* name, const glm::vec3& at) {
    engine::SceneObject& child = root.GetWorld().CreateObject(name, &root);
    child.GetTransform().SetLocalPosition(at);
    return child;
}

void BuildBike(engine::SceneObject& root, const BikeEntry& e, const BikeLookMeshes& look,
               const engine::ClipPtr& horn) {
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    auto& properties = root.AddComponent<game::PlayerBikeProperties>(e.bike);
    game::BikeSettings settings = e.settings;
    settings.halfWidth = BikeModels::halfWidth;
    settings.frontLength = 0.5f * e.look.length;
    auto& bike = root.AddComponent<game::BikeController>(std::move(settings));
    bike.playerBikeProperties = engine::Ref<game::PlayerBikeProperties>(properties);

    Child(root, "Model", {0, 0, 0}).AddComponent<engine::MeshRenderer>(look.model, look.material);
    engine::SceneObject& handlebar =
        Child(root, "Handlebar", {0, 1.0f, 0.5f * e.look.length - 0.45f});
    handlebar.AddComponent<engine::MeshRenderer>(look.handlebar, look.material);
    bike.handleWheelTrans = engine::Ref<engine::SceneObject>(handlebar);
    engine::SceneObject& headLight = Child(root, "HeadLight", {0, 0.9f, 0.5f * e.look.length});
    headLight.AddComponent<engine::GlowLight>(glm::vec4(1.0f, 0.95f, 0.8f, 1.0f), 0.0f, 0.4f);
    HeadlightBeam::Add(headLight);
    bike.headLight = engine::Ref<engine::SceneObject>(headLight);

    engine::SceneObject& com = Child(root, "COM", {0, 0.6f, 0});
    bike.COM = engine::Ref<engine::SceneObject>(com);
    auto& handler = root.AddComponent<game::Krel_PlayerHandler>();
    handler.COM = engine::Ref<engine::SceneObject>(com);
    handler.hornClip = horn;

    engine::SceneObject& volume = Child(root, "PlayerCollider", {0, 0.75f, 0});
    volume.SetLayer(TrafficLayers::player);
    volume.SetTag("Player");
    auto& box = volume.AddComponent<engine::BoxCollider>();
    box.SetSize({2 * BikeModels::halfWidth, 1.5f, e.look.length});
    box.SetTrigger(true);
    volume.AddComponent<game::PlayerCollider>().bikeController =
        engine::Ref<game::BikeController>(bike);

    // The chase camera: it finds the scene's main camera through the flow controller.
    engine::SceneObject& anchor = root.GetWorld().CreateObject("CameraAnchor", &root);
    anchor.GetTransform().SetLocalPosition({0, 2.3f, -5.6f});
    anchor.GetTransform().SetLocalEulerAngles({9, 0, 0});
    auto& follow = root.AddComponent<game::CameraFollow>();
    follow.bikeController = engine::Ref<game::BikeController>(bike);
    follow.parentTrans = engine::Ref<engine::SceneObject>(anchor);
}

}  // namespace

engine::Template BikeModels::Build(const BikeEntry& entry) {
    auto look = std::make_shared<BikeLookMeshes>(MakeLook(entry));
    engine::ClipPtr horn = HornClip();
    return engine::Template{
        "PlayerBike " + entry.bike.bikeName,
        [entry, look, horn](engine::SceneObject& root) { BuildBike(root, entry, *look, horn); }};
}

void BikeModels::BuildDisplay(engine::SceneObject& root, const BikeEntry& entry) {
    const BikeLookMeshes look = MakeLook(entry);
    Child(root, "Model", {0, 0, 0}).AddComponent<engine::MeshRenderer>(look.model, look.material);
    Child(root, "Handlebar", {0, 1.0f, 0.5f * entry.look.length - 0.45f})
        .AddComponent<engine::MeshRenderer>(look.handlebar, look.material);
}

std::vector<engine::Template> BikeModels::BuildAll(const std::vector<BikeEntry>& entries) {
    std::vector<engine::Template> templates;
    for (const BikeEntry& e : entries) templates.push_back(Build(e));
    return templates;
}

}  // namespace content
