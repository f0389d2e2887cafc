/*
 * Turns catalog entries into player bikes for the ride, and into controller-free models for
 * display. Build only packs a function into a template; the bike's objects appear when that
 * function runs. BuildBike adds the body and the controller before the visuals, since the visuals
 * are handed the controller, and then hangs the headlight, trigger volume and cameras on the parts
 * that come back. The components reach each other through engine::Ref links set here.
 */
#include "content/bikes/BikeModels.h"

#include <memory>
#include <optional>

#include "content/audio/GameClips.h"
#include "content/bikes/BikeVisuals.h"
#include "content/bikes/Dashboard.h"
#include "content/bikes/WheeliePivot.h"
#include "content/scenes/SceneOptions.h"
#include "content/traffic/TrafficLayers.h"
#include "content/world/HeadlightBeam.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/GlowLight.h"
#include "game/core/Krel_DunewickProperties.h"
#include "game/rider/BikeController.h"
#include "game/rider/CameraFollow.h"
#include "game/rider/CameraViewSwitch.h"
#include "game/rider/OnboardCamera.h"
#include "game/rider/PlayerBikeProperties.h"
#include "game/rider/PlayerCollider.h"
#include "game/traffic/Krel_PlayerHandler.h"

namespace content {

namespace {

// The rider's horn, named by the tuning record.
engine::ClipPtr HornClip() {
    const game::Krel_DunewickProperties* props = game::Krel_DunewickProperties::Instance();
    // With no tuning record the clip is null and nothing is logged; a record whose name matches no
    // clip also gives null, but logs an error.
    if (!props) return nullptr;
    engine::ClipPtr clip = GameClips::Find(props->hornClip);
    if (!clip)
        engine::Log::Error("audio",
                           "{}.json: hornClip '{}' names no clip; the rider's Horn source has "
                           "none. Name one of the game's clips, such as horn_car.",
                           game::Krel_DunewickProperties::assetName, props->hornClip);
    return clip;
}

engine::SceneObject& Child(engine::SceneObject& root, const char* name, const glm::vec3& at) {
    engine::SceneObject& child = root.GetWorld().CreateObject(name, &root);
    child.GetTransform().SetLocalPosition(at);
    return child;
}

// The seat view from the rider's eyes and the close-up from ahead and to the right, looking back
// at the rider; the view switch starts the bike in the kept view.
void AddOnboardViews(engine::SceneObject& root, game::BikeController& bike,
                     game::CameraFollow& follow, const RiderParts& rider,
                     engine::SceneObject& instruments) {
    auto& onboard = root.AddComponent<game::OnboardCamera>();
    onboard.bikeController = engine::Ref<game::BikeController>(bike);
    onboard.SetEnabled(false);
    // Turned by -146 degrees, the view runs back and to the left: over the 1.75 m back to z = 0 it
    // shifts about 1.2 m sideways, so it meets the bike near its middle.
    engine::SceneObject& closeUp = Child(root, "CloseUpMount", {1.25f, 1.25f, 1.75f});
    closeUp.GetTransform().SetLocalEulerAngles({9, -146, 0});
    auto& views = root.AddComponent<game::CameraViewSwitch>();
    views.chase = engine::Ref<game::CameraFollow>(follow);
    views.onboard = engine::Ref<game::OnboardCamera>(onboard);
    views.seatMount = rider.seatEye;
    views.closeUpMount = engine::Ref<engine::SceneObject>(closeUp);
    views.head = rider.torso;
    views.instruments = engine::Ref<engine::SceneObject>(instruments);
    views.forcedView = *SceneOptions::view;
}

void BuildBike(engine::SceneObject& root, const BikeEntry& e, const BikeVisuals::Look& look,
               const engine::ClipPtr& horn) {
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    auto& properties = root.AddComponent<game::PlayerBikeProperties>(e.bike);
    // A copy, because the entry is const and serves every instance. Both sizes come from the same
    // values as the trigger box below, so the controller and the box agree on the bike's extent.
    game::BikeSettings settings = e.settings;
    settings.halfWidth = BikeModels::halfWidth;
    settings.frontLength = 0.5f * e.look.length;
    auto& bike = root.AddComponent<game::BikeController>(std::move(settings));
    bike.playerBikeProperties = engine::Ref<game::PlayerBikeProperties>(properties);
    // One level per upgrade cost, so the dial is scaled for the fully upgraded bike. The factor
    // 3.6 turns m/s into km/h: 50 m/s gives 180. This has to precede BikeVisuals::Build, which
    // makes the dashboard from bike.settings.
    const int topLevel = static_cast<int>(e.bike.upgradeCosts.size());
    Dashboard::Configure(bike.settings, bike.DerivePerformance(e.bike, topLevel).maxSpeed * 3.6f);

    const BikeVisualParts parts = BikeVisuals::Build(root, look, e.look, bike.settings, &bike);
    bike.handleWheelTrans = parts.handlebar;
    engine::SceneObject& headLight =
        Child(root, "HeadLight", look.meshes.headLampPoint + glm::vec3(0, 0, 0.05f));
    headLight.AddComponent<engine::GlowLight>(glm::vec4(1.0f, 0.95f, 0.8f, 1.0f), 0.0f, 0.4f);
    HeadlightBeam::Add(headLight);
    // The headlight is made after BikeVisuals::Build has listed its own parts with the pivot, so
    // it must be added here to move with them. The pivot exists because a controller was passed
    // in.
    parts.pivot->AddPart(headLight);
    bike.headLight = engine::Ref<engine::SceneObject>(headLight);

    engine::SceneObject& com = Child(root, "COM", {0, 0.6f, 0});
    bike.COM = engine::Ref<engine::SceneObject>(com);
    auto& handler = root.AddComponent<game::Krel_PlayerHandler>();
    handler.COM = engine::Ref<engine::SceneObject>(com);
    handler.hornClip = horn;

    // Centred at half its 1.5 m height, the box reaches from the road up to 1.5 m. It hangs on the
    // root and isn't a pivot part.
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
    // Pitched down 9 degrees from 5.6 m behind, the line of sight drops about 0.9 m and passes
    // some 1.4 m above the bike's origin.
    anchor.GetTransform().SetLocalPosition({0, 2.3f, -5.6f});
    anchor.GetTransform().SetLocalEulerAngles({9, 0, 0});
    auto& follow = root.AddComponent<game::CameraFollow>();
    follow.bikeController = engine::Ref<game::BikeController>(bike);
    follow.parentTrans = engine::Ref<engine::SceneObject>(anchor);
    AddOnboardViews(root, bike, follow, parts.rider, parts.dashboard->GetObject());
}

}  // namespace

engine::Template BikeModels::Build(const BikeEntry& entry) {
    // A ride instantiates one bike of the catalog: its meshes are made when it first is, and
    // shared by the instances after it; the bikes nobody rides hold none.
    auto look = std::make_shared<std::optional<BikeVisuals::Look>>();
    // Looked up once, when the template is made, so the tuning record must be available by then; a
    // later change of its horn name doesn't reach this template.
    engine::ClipPtr horn = HornClip();
    return engine::Template{"PlayerBike " + entry.bike.bikeName,
                            [entry, look, horn](engine::SceneObject& root) {
                                // The shared pointer lets copies of this function use one look:
                                // the first run fills it and later runs skip the mesh building.
                                if (!*look) look->emplace(BikeVisuals::MakeLook(entry));
                                BuildBike(root, entry, **look, horn);
                            }};
}

void BikeModels::BuildDisplay(engine::SceneObject& root, const BikeEntry& entry) {
    const BikeVisuals::Look look = BikeVisuals::MakeLook(entry);
    game::BikeSettings settings = entry.settings;
    // With no controller to derive a top speed from, the dial takes the catalog's display figure.
    Dashboard::Configure(settings, static_cast<float>(entry.bike.maxSpeedForUI));
    const BikeVisualParts parts = BikeVisuals::Build(root, look, entry.look, settings, nullptr);
    // as on the ride, the instruments are for the seat, not for a look from outside
    parts.dashboard->GetObject().SetActive(false);
}

std::vector<engine::Template> BikeModels::BuildAll(const std::vector<BikeEntry>& entries) {
    std::vector<engine::Template> templates;
    // This makes no meshes yet, but each call looks up the horn, so a wrong clip name is logged
    // once per entry.
    for (const BikeEntry& e : entries) templates.push_back(Build(e));
    return templates;
}

}  // namespace content
