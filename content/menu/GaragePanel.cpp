/*
 * Assembles the garage in code and fills in the references its two managers work through. Build
 * registers the button backgrounds, creates the selection manager and the panel, has BuildStage
 * make the 3D scene with a model and a picture for each catalogue bike, and then adds the upgrade
 * box, the row and the buy and ride buttons. Both managers sit on world objects outside the panel,
 * while GarageStage sits on the panel itself and so follows it on and off. Panel and stage are
 * both left switched off.
 */
#include "content/menu/GaragePanel.h"

// Sections: [1] looks and sprites  [2] the stage  [3] the panel: upgrade box, row, buy and ride

#include <string>

#include "content/bikes/BikeCatalog.h"
#include "content/bikes/BikeModels.h"
#include "content/menu/BikePictures.h"
#include "content/menu/GarageStage.h"
#include "content/menu/MenuColours.h"
#include "content/scenes/MenuScene.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/AnimationPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/rider/PlayerBikeProperties.h"
#include "game/ui/BikeSelectionButton.h"
#include "game/ui/BikeSelectionManager.h"
#include "game/ui/CamRotate.h"
#include "game/ui/UpgradePanelManager.h"

namespace content {
namespace {

using namespace menu_colours;

using engine::UiFactory;

// ---- [1] looks and sprites ----

constexpr glm::vec4 kGlassCard{0.13f, 0.15f, 0.2f, 0.92f};  // see-through over the turntable
constexpr glm::vec4 kTrack{0.05f, 0.06f, 0.08f, 1.0f};

// These names link RegisterButtonSprites, which creates the pictures, to BuildBikeButton, which
// refers to them by name only.
constexpr const char* kButtonSprite = "garage_button";
constexpr const char* kSelectedSprite = "garage_button_selected";
constexpr const char* kLockedSprite = "garage_button_locked";

constexpr float kButtonWidth = 150, kButtonGap = 12;

// The row's three backgrounds: the built-in rounded square in each colour.
void RegisterButtonSprites() {
    // Without the built-in picture there is nothing to tint, and the three names stay
    // unregistered.
    const engine::SpritePicture* rounded = engine::Sprites::Find("rounded");
    if (!rounded) return;
    const struct {
        const char* name;
        glm::vec3 tint;
    } looks[] = {{kButtonSprite, {0.2f, 0.23f, 0.3f}},
                 {kSelectedSprite, {0.55f, 0.36f, 0.08f}},
                 {kLockedSprite, {0.08f, 0.08f, 0.1f}}};
    for (const auto& l : looks) {
        // Each look starts from a fresh copy, so the tints do not multiply into one another.
        std::vector<uint8_t> rgba = rounded->rgba;
        // Only red, green and blue are scaled; the fourth byte, alpha, keeps the rounded corners.
        // Fractions are cut off: a white pixel under the first tint becomes 51, 58, 76.
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            for (int k = 0; k < 3; ++k)
                rgba[i + static_cast<size_t>(k)] = static_cast<uint8_t>(
                    static_cast<float>(rgba[i + static_cast<size_t>(k)]) * l.tint[k]);
        // The border goes along with the copy because the row draws these backgrounds sliced, with
        // corners that must not stretch.
        engine::Sprites::Register(l.name, rounded->width, rounded->height, std::move(rgba),
                                  rounded->border);
    }
}

// Unlike Label, it takes the anchor from the caller, since these buttons hang from the panel's
// edges as well as from the centre of a box. The tint needs the Image that CreateButton puts on
// the same object.
engine::Button& MakeButton(engine::SceneObject& parent, const char* name, const char* label,
                           glm::vec2 anchor, glm::vec2 size, glm::vec2 position, glm::vec4 tint) {
    engine::Button& button = UiFactory::CreateButton(parent, name, label, anchor, size, position);
    button.GetObject().GetComponent<engine::Image>()->SetColor(tint);
    return button;
}

// Positions count from the parent's centre, and the alignment places the text within its box.
// Callers pass an empty text where a manager holds the reference and is to fill it in.
engine::Text& Label(engine::SceneObject& parent, const char* name, const char* text, float size,
                    glm::vec2 position, glm::vec2 box, engine::TextAnchor align) {
    engine::Text& label =
        UiFactory::CreateText(parent, name, text, size, {0.5f, 0.5f}, box, position);
    label.SetAlignment(align);
    // Many labels lie on buttons, where a text that caught the pointer would take the button's
    // click.
    label.raycastTarget = false;
    return label;
}

// A dark track with a bar that fills from the left.
engine::Image& Bar(engine::SceneObject& parent, const char* name, glm::vec2 position, float height,
                   glm::vec4 tint) {
    // Track and fill share size and position. The track is created first so that it lies beneath
    // and shows wherever the bar is not filled.
    const glm::vec2 size{340, height};
    UiFactory::CreateImage(parent, std::string(name) + "Track", "white", kTrack, {0.5f, 0.5f}, size,
                           position)
        .raycastTarget = false;
    engine::Image& fill =
        UiFactory::CreateImage(parent, name, "white", tint, {0.5f, 0.5f}, size, position);
    // As a filled image the bar shows a fraction of itself without being resized, so its left end
    // stays put.
    fill.type = engine::ImageType::Filled;
    fill.fillMethod = engine::FillMethod::Horizontal;
    fill.raycastTarget = false;
    return fill;
}

// An amber frame just outside the button, shown around the bike on show.
engine::SceneObject& Outline(engine::SceneObject& button, glm::vec2 size) {
    engine::RectTransform& frame = UiFactory::CreateRect(button, "Outline");
    // A negative margin grows the frame by 5 px on each side: a 150 x 104 button gets a frame of
    // 160 x 114. The + 10 in the edge sizes below matches this and must change with it.
    frame.Stretch(-5.0f);
    constexpr float kEdge = 4.0f;
    const struct {
        glm::vec2 anchor, size;
    } edges[] = {{{0.5f, 1.0f}, {size.x + 10, kEdge}},
                 {{0.5f, 0.0f}, {size.x + 10, kEdge}},
                 {{0.0f, 0.5f}, {kEdge, size.y + 10}},
                 {{1.0f, 0.5f}, {kEdge, size.y + 10}}};
    for (const auto& e : edges)
        UiFactory::CreateImage(frame.GetObject(), "Edge", "white", kAmber, e.anchor, e.size)
            .raycastTarget = false;
    // Starts off; the button's entry holds it as selectedBttnOutline.
    frame.GetObject().SetActive(false);
    return frame.GetObject();
}

// One button of the row: the background picture, the bike's picture and its name.
void BuildBikeButton(engine::SceneObject& root) {
    // Serves as the template for every button of the row, so nothing here may depend on one bike:
    // name and picture start blank and are reached through the entry.
    const glm::vec2 size{kButtonWidth, 104};
    auto& rect = root.AddComponent<engine::RectTransform>();
    // Anchored to the left middle of its parent, so that an x offset counts from the start of the
    // row.
    rect.SetAnchor({0.0f, 0.5f});
    rect.sizeDelta = size;
    auto& background = root.AddComponent<engine::Image>(kButtonSprite);
    background.type = engine::ImageType::Sliced;
    background.sliceScale = 1.4f;
    auto& button = root.AddComponent<engine::Button>();
    auto& entry = root.AddComponent<game::BikeSelectionButton>();
    // 128 x 64 is the size BikePictures draws at, so the picture is not rescaled within the
    // button. Raising it by 12 leaves room for the name below.
    engine::Image& picture = UiFactory::CreateImage(root, "Picture", "", glm::vec4(1.0f),
                                                    {0.5f, 0.5f}, {128, 64}, {0, 12});
    picture.preserveAspect = true;
    picture.raycastTarget = false;
    engine::Text& name =
        Label(root, "Name", "", 19, {0, -36}, {144, 26}, engine::TextAnchor::MiddleCenter);
    entry.bikeName = engine::Ref<engine::Text>(name);
    entry.bttnImage = engine::Ref<engine::Image>(background);
    entry.renderImage = engine::Ref<engine::Image>(picture);
    entry.button = engine::Ref<engine::Button>(button);
    entry.selectedBttnOutline = engine::Ref<engine::SceneObject>(Outline(root, size));
    // The entry keeps all three names so that the background can be swapped as the bike's state
    // changes.
    entry.selectedBttnSprite = kSelectedSprite;
    entry.unselectedBttnSprite = kButtonSprite;
    entry.lockedBttnSprite = kLockedSprite;
}

}  // namespace

// ---- [2] the stage ----

game::BikeSelectionManager& GaragePanel::Build(engine::World& world, engine::SceneObject& screen,
                                               engine::SceneObject& backdrop,
                                               engine::AnimationPlayer& clips) {
    // Comes first, so the names exist before any button made from the template refers to them.
    RegisterButtonSprites();
    // the manager lives on an object that stays on, so that its waits outlast the panel
    auto& garage = world.CreateObject("Garage").AddComponent<game::BikeSelectionManager>();
    engine::RectTransform& panelRect = UiFactory::CreateRect(screen, "BikeSelectionCanvas");
    panelRect.Stretch(0.0f);
    engine::SceneObject& panel = panelRect.GetObject();
    panel.AddComponent<engine::CanvasGroup>();
    // The first name is that of the panel object created above; renaming one means renaming the
    // other.
    MenuScene::AddClips(clips, "BikeSelectionCanvas", "BikeSelectionCanvasShowAnim",
                        "BikeSelectionCanvasHideAnim");
    garage.animationComponent = engine::Ref<engine::AnimationPlayer>(clips);
    garage.bikeSelectionCanvas = engine::Ref<engine::SceneObject>(panel);

    // Placed on the panel so that the panel's own switching drives it. Its two references are
    // still empty at this moment, and Show skips empty ones.
    auto& stage = panel.AddComponent<GarageStage>();
    // Besides returning the stage, this call fills the manager's list of bikes.
    stage.stage = engine::Ref<engine::SceneObject>(BuildStage(world, garage));
    stage.backdrop = engine::Ref<engine::SceneObject>(backdrop);
    engine::Text& title =
        UiFactory::CreateText(panel, "Title", "GARAGE", 44, {0.5f, 1.0f}, {500, 60}, {0, -118});
    title.SetBold(true);
    title.shadow = true;
    // Like the garage manager, it lives outside the panel and is not switched off with it.
    auto& upgrades = world.CreateObject("UpgradePanel").AddComponent<game::UpgradePanelManager>();
    garage.upgradePanelManager = engine::Ref<game::UpgradePanelManager>(upgrades);
    BuildUpgradeBox(panel, upgrades);
    BuildRow(panel, garage);
    BuildBuyAndRide(panel, garage);
    // Comes after the stage and backdrop are wired, so that GarageStage can act on both when the
    // panel goes off.
    panel.SetActive(false);
    return garage;
}

engine::SceneObject& GaragePanel::BuildStage(engine::World& world,
                                             game::BikeSelectionManager& garage) {
    // These settings are shared, not owned by the stage. They are reset to their defaults first,
    // so that values left by another scene do not mix with the ones chosen here.
    engine::RenderSettings::Values& light = engine::RenderSettings::Get();
    light = engine::RenderSettings::Values();
    light.fog = false;
    light.skyTopColor = {0.03f, 0.035f, 0.06f, 1.0f};
    light.skyHorizonColor = {0.1f, 0.11f, 0.16f, 1.0f};
    light.ambientLight = {0.45f, 0.47f, 0.55f, 1.0f};

    engine::SceneObject& stage = world.CreateObject("GarageStage");
    stage.AddComponent<engine::DirectionalLight>().GetTransform().SetEulerAngles({45, -35, 0});
    engine::MeshBuilder floor;
    floor.AddCylinder({0, -0.03f, 0}, 1.8f, 0.06f, 40, engine::Axis::Y, {0.16f, 0.17f, 0.2f, 1});
    // The amber disc is 0.1 m wider than the dark one and its top lies lower, so it shows as a rim
    // around the edge.
    floor.AddCylinder({0, -0.04f, 0}, 1.9f, 0.05f, 40, engine::Axis::Y, kAmber);
    world.CreateObject("Turntable", &stage)
        .AddComponent<engine::MeshRenderer>(floor.Build("turntable"),
                                            std::make_shared<engine::Material>("turntable"));
    const std::vector<BikeEntry>& bikes = BikeCatalog::Bikes();
    // Bikes are appended in catalogue order, so index i means the same bike in the catalogue, in
    // menuBikes and in the name "MenuBike" + i.
    for (size_t i = 0; i < bikes.size(); ++i) {
        engine::SceneObject& bike = world.CreateObject("MenuBike" + std::to_string(i), &stage);
        bike.GetTransform().SetLocalEulerAngles({0, 90, 0});  // side on, front to the right
        BikeModels::BuildDisplay(bike, bikes[i]);
        auto& record = bike.AddComponent<game::PlayerBikeProperties>(bikes[i].bike);
        garage.menuBikes.emplace_back(record);
        // Every model is built up front and left off; they all stand on the same spot, so showing
        // more than one would make them overlap.
        bike.SetActive(false);
        // The row's pictures are made here too, from the same catalogue entry as the model.
        BikePictures::Register(bikes[i]);
    }

    // the rig turns about the bike; its camera looks down at it from the front quarter
    engine::SceneObject& pivot = world.CreateObject("GaragePivot", &stage);
    pivot.GetTransform().SetLocalEulerAngles({0, -5, 0});
    engine::SceneObject& rig = world.CreateObject("GarageCameraRig", &stage);
    rig.GetTransform().SetLocalEulerAngles({0, -5, 0});
    // As a child of the rig, the camera swings round the centre at a constant 7.6 m when the rig
    // turns. Tilted down by 11 degrees from 2 m up, its line of sight drops about 1.48 m on the
    // way and meets the bike's middle some 0.5 m above the turntable.
    engine::SceneObject& eye = world.CreateObject("GarageCamera", &rig);
    eye.GetTransform().SetLocalPosition({0, 2.0f, -7.6f});
    eye.GetTransform().SetLocalEulerAngles({11, 0, 0});
    eye.AddComponent<engine::Camera>().fieldOfView = 34;
    auto& turn = rig.AddComponent<game::CamRotate>();
    // The rig is what turns, not the camera itself, which keeps its local offset and tilt.
    turn.camObj = engine::Ref<engine::SceneObject>(rig);
    turn.target = engine::Ref<engine::SceneObject>(pivot);
    turn.TakeInput = true;
    turn.AutoRotate = true;
    // At 10 degrees per second a full turn takes 36 s.
    turn.autoRotateSpeed = autoTurnSpeed;
    // Turntable, bikes and camera are all children of this object, so this one switch turns them
    // off together until GarageStage shows them.
    stage.SetActive(false);
    return stage;
}

// ---- [3] the panel ----

void GaragePanel::BuildUpgradeBox(engine::SceneObject& panel, game::UpgradePanelManager& upgrades) {
    // Anchored to the left edge: with its centre at 225 and a width of 390, the card starts 30 px
    // in.
    engine::Image& card = UiFactory::CreateImage(panel, "UpgradeBox", "rounded", kGlassCard,
                                                 {0.0f, 0.5f}, {390, 400}, {225, 20});
    card.type = engine::ImageType::Sliced;
    engine::SceneObject& box = card.GetObject();
    engine::Text& name =
        Label(box, "BikeNameText", "", 34, {0, 165}, {360, 48}, engine::TextAnchor::MiddleCenter);
    name.SetBold(true);
    upgrades.bikeNameText = engine::Ref<engine::Text>(name);
    // Each row names the manager's fields through member pointers, so that one loop can build and
    // wire all the bars. A row has either both a figure name and a text field or neither: the loop
    // sizes the row by the first and creates the text by the second.
    const struct {
        const char* caption;
        const char* figure;
        const char* bar;
        float y;
        engine::Ref<engine::Image> game::UpgradePanelManager::*slot;
        engine::Ref<engine::Text> game::UpgradePanelManager::*text;
    } rows[] = {
        {"SPEED", "SpeedText", "SpeedBar", 118, &game::UpgradePanelManager::speedBar,
         &game::UpgradePanelManager::speedPecentageText},
        {"ACCELERATION", "AccelerationText", "AccelerationBar", 62,
         &game::UpgradePanelManager::accelerationBar,
         &game::UpgradePanelManager::accelerationPercentageText},
        {"POWER", nullptr, "PowerBar", 6, &game::UpgradePanelManager::powerBar, nullptr},
        {"HANDLING", nullptr, "HandlingBar", -40, &game::UpgradePanelManager::handlingBar, nullptr},
        {"BRAKING", nullptr, "BrakingBar", -86, &game::UpgradePanelManager::brakingBar, nullptr},
    };
    for (const auto& r : rows) {
        const bool major = r.figure != nullptr;
        // Caption and bar straddle the row's y: for SPEED at 118 the caption is centred at 128 and
        // the bar at 106.
        Label(box, "Caption", r.caption, major ? 22 : 19, {0, r.y + 10}, {340, 28},
              engine::TextAnchor::MiddleLeft)
            .SetColor(kSoft);
        // The figure shares the caption's box but is aligned right, so the two sit at opposite
        // ends of one line.
        if (r.text)
            upgrades.*r.text = engine::Ref<engine::Text>(Label(
                box, r.figure, "", 22, {0, r.y + 10}, {340, 28}, engine::TextAnchor::MiddleRight));
        upgrades.*r.slot = engine::Ref<engine::Image>(
            Bar(box, r.bar, {0, r.y - 12}, major ? 12 : 8, major ? kAmber : kSoft));
    }
    // The button's own label stays empty because two separate texts stand on it: the fixed caption
    // on the left and the cost, which the manager reaches through upgradeCostText, on the right.
    engine::Button& upgrade =
        MakeButton(box, "BikeUpgradeButton", "", {0.5f, 0.5f}, {340, 70}, {0, -150}, kAmber);
    Label(upgrade.GetObject(), "Caption", "UPGRADE", 28, {-60, 0}, {200, 40},
          engine::TextAnchor::MiddleLeft)
        .SetBold(true);
    engine::Text& cost = Label(upgrade.GetObject(), "UpgradeCostText", "", 28, {70, 0}, {160, 40},
                               engine::TextAnchor::MiddleRight);
    cost.SetBold(true);
    upgrades.upgradeButton = engine::Ref<engine::Button>(upgrade);
    upgrades.upgradeCostText = engine::Ref<engine::Text>(cost);
}

void GaragePanel::BuildRow(engine::SceneObject& panel, game::BikeSelectionManager& garage) {
    // The view is 880 px wide, enough for five buttons at a step of 162 px and part of a sixth;
    // the rest is reached by scrolling.
    engine::ScrollView& row =
        UiFactory::CreateScrollView(panel, "BikeRow", {0.5f, 0.0f}, {880, 124}, {0, 80}, 880);
    garage.selectionButtonsScrollRect = engine::Ref<engine::ScrollView>(row);
    // Buttons belong under the scrolled content, not under the view, or they would not move with
    // it.
    garage.selectionButtonsParent = engine::Ref<engine::SceneObject>(row.content->GetObject());
    // No button is made here: the manager receives the recipe and the parent to build them under.
    garage.bikeSelectionButtonPrefab = engine::Template{"BikeButton", BuildBikeButton};
    // Counts from one button's start to the next, so it includes the width: 150 + 12 = 162.
    garage.buttonSpacing = kButtonWidth + kButtonGap;
    garage.rowPadding = kButtonGap;
    // The arrows stand just outside the row: their inner edges are at 486 - 32 = 454 from the
    // centre, and the view ends at 440.
    garage.leftButton = engine::Ref<engine::Button>(MakeButton(
        panel, "GarageLeftButton", "\u25C0", {0.5f, 0.0f}, {64, 104}, {-486, 80}, kMuted));
    garage.rightButton = engine::Ref<engine::Button>(MakeButton(
        panel, "GarageRightButton", "\u25B6", {0.5f, 0.0f}, {64, 104}, {486, 80}, kMuted));
}

void GaragePanel::BuildBuyAndRide(engine::SceneObject& panel, game::BikeSelectionManager& garage) {
    // Ride and buy share the same centre on the right, so only one of them should show at a time.
    // Both are created switched on, which leaves the choice to the manager holding the references.
    garage.startBttn = engine::Ref<engine::Button>(MakeButton(
        panel, "GarageStartButton", "RIDE", {1.0f, 0.5f}, {300, 96}, {-190, -20}, kAmber));
    engine::Button& buy =
        MakeButton(panel, "PurchaseBikeButton", "", {1.0f, 0.5f}, {300, 120}, {-190, -20}, kAmber);
    // Caption and price are stacked 24 px above and below the centre, in boxes 44 and 40 px tall,
    // so they do not touch.
    Label(buy.GetObject(), "Caption", "BUY", 34, {0, 24}, {280, 44},
          engine::TextAnchor::MiddleCenter)
        .SetBold(true);
    engine::Text& price = Label(buy.GetObject(), "BikePriceText", "", 30, {0, -24}, {280, 40},
                                engine::TextAnchor::MiddleCenter);
    garage.purchaseBikeBttn = engine::Ref<engine::Button>(buy);
    garage.bikePriceText = engine::Ref<engine::Text>(price);
}

}  // namespace content
