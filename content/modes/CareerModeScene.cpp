/*
 * Puts a CareerModeController on the mode manager's career slot and builds the widgets that it
 * drives. Each builder creates its objects under one canvas and stores references to them in the
 * controller's fields; nothing here reacts to play. The controller has to exist before the
 * builders run, and the top bar before the banners, which are its children. The clock, the bar,
 * the banners and the results are switched off as they are built, so they appear only when
 * something switches them on.
 */
#include "content/modes/CareerModeScene.h"

// Sections: shared pieces; the top bar; banners and the bonus; the revive offer; the results
// panel and its clips; the checkpoint gate; the part.

#include <memory>

#include "content/modes/RunEndPanels.h"
#include "content/scenes/GameplayScene.h"
#include "content/world/PatchTemplates.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/AnimationClip.h"
#include "engine/ui/AnimationPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/core/CareerLevelCatalog.h"
#include "game/core/GameModesManager.h"
#include "game/modes/CareerModeController.h"

namespace content {

namespace {

using engine::UiFactory;
using Controller = game::CareerModeController;

// ---- shared pieces ----

constexpr int panelSortOrder = 20;  // above the gameplay screen and its crash wash
// Nearly opaque, so that the text of the offer and the results stays readable over the road.
const glm::vec4 panelColor{0.05f, 0.07f, 0.12f, 0.92f};
const glm::vec4 barColor{0.0f, 0.0f, 0.0f, 0.45f};
const glm::vec4 gold{1.0f, 0.84f, 0.2f, 1.0f};
const glm::vec4 bonusGreen{0.35f, 1.0f, 0.45f, 1.0f};
const glm::vec4 iconGrey{0.85f, 0.85f, 0.85f, 1.0f};
// The same distance places the waiting number below the window, so after the roll it stands
// exactly where the old one stood. Change it only together with the controller's roll.
constexpr float levelNumHeight = 46.7f;  // the controller rolls both numbers up by this

// The anchor is a fraction of the parent, `box` the size of the text area and `pos` an offset from
// the anchor. Raycasts are off, so a label lying over a button does not take its presses.
engine::Text& Label(engine::SceneObject& parent, std::string name, std::string_view text,
                    float size, glm::vec2 anchor, glm::vec2 box, glm::vec2 pos = {0, 0}) {
    engine::Text& t = UiFactory::CreateText(parent, std::move(name), text, size, anchor, box, pos);
    t.raycastTarget = false;
    return t;
}

// For the backs of the clock and the banners, which lie over the riding view and must not catch
// touches. The two large panels are made with CreateImage directly and keep its raycast setting.
engine::Image& Box(engine::SceneObject& parent, std::string name, glm::vec4 color, glm::vec2 anchor,
                   glm::vec2 size, glm::vec2 pos = {0, 0}) {
    engine::Image& box =
        UiFactory::CreateImage(parent, std::move(name), "rounded", color, anchor, size, pos);
    box.raycastTarget = false;
    return box;
}

// ---- the top bar ----

// The clock, shown from the start; the bar beneath it appears 2.5 s later.
void BuildClock(engine::SceneObject& canvas, Controller& c) {
    // Hangs on the canvas itself and not on the top bar, so it can be seen while the bar is still
    // off.
    engine::Image& back =
        Box(canvas, "remainingTimeBGGO", barColor, {0.5f, 1.0f}, {220, 80}, {0.0f, -52.0f});
    Label(back.GetObject(), "TimeTitle", "TIME", 20, {0.5f, 0.8f}, {200, 26});
    engine::Text& timer =
        Label(back.GetObject(), "timerText", "00:00", 44, {0.5f, 0.38f}, {200, 52});
    timer.SetBold(true);
    c.remainingTimeBGGO = engine::Ref<engine::SceneObject>(back.GetObject());
    c.timerText = engine::Ref<engine::Text>(timer);
    back.GetObject().SetActive(false);
}

// Returns a recipe, not an object: the function inside runs on a fresh root whenever an icon is
// made. It captures nothing, so the template can safely outlive this call.
engine::Template CheckpointIcon() {
    return {"CheckpointIcon", [](engine::SceneObject& root) {
                auto& rect = root.AddComponent<engine::RectTransform>();
                rect.sizeDelta = {50, 50};
                auto& image = root.AddComponent<engine::Image>("circle");
                image.SetColor(iconGrey);
                image.raycastTarget = false;
                UiFactory::CreateImage(root, "Flag", "white", {0.1f, 0.1f, 0.12f, 1.0f},
                                       {0.5f, 0.5f}, {18, 18})
                    .raycastTarget = false;
            }};
}

// Groups the objective line, the slider and later the banners under one object, so that a single
// switch shows or hides them all.
void BuildTopBar(engine::SceneObject& canvas, Controller& c) {
    engine::RectTransform& bar = UiFactory::CreateRect(canvas, "careerModeGameplayCanvas");
    bar.Stretch();
    engine::SceneObject& b = bar.GetObject();
    engine::Text& objective =
        Label(b, "objectiveText", "", 30, {0.5f, 1.0f}, {900, 44}, {0.0f, -125.0f});
    objective.SetBold(true);
    objective.shadow = true;
    // Has the same anchor and offset as the objective line, so the two overlap if both are shown
    // at once.
    engine::Slider& slider =
        UiFactory::CreateSlider(b, "progressSlider", {0.5f, 1.0f}, {620, 18}, {0.0f, -125.0f});
    // The slider only displays progress; the player must not be able to drag it.
    slider.interactable = false;
    c.careerModeGameplayCanvas = engine::Ref<engine::SceneObject>(b);
    c.objectiveText = engine::Ref<engine::Text>(objective);
    c.progressSlider = engine::Ref<engine::Slider>(slider);
    // The controller gets the template, because the number of icons depends on the level's
    // checkpoints and is not known here.
    c.checkpointUIIcon = CheckpointIcon();
    b.SetActive(false);
}

// ---- banners and the bonus ----
// They live in the top bar: nothing can raise them before it shows.

engine::Text& Banner(engine::SceneObject& canvas, std::string name, std::string_view title,
                     glm::vec2 pos, std::string textName, engine::Ref<engine::SceneObject>& out) {
    // Two results come out of one call: the whole banner through `out`, for showing and hiding,
    // and the value text as the return value, for writing.
    engine::Image& back = Box(canvas, std::move(name), barColor, {0.5f, 1.0f}, {230, 74}, pos);
    Label(back.GetObject(), "Title", title, 20, {0.5f, 0.78f}, {220, 26}).SetColor(gold);
    engine::Text& value =
        Label(back.GetObject(), std::move(textName), "0s", 34, {0.5f, 0.36f}, {220, 44});
    value.SetBold(true);
    out = engine::Ref<engine::SceneObject>(back.GetObject());
    // Each banner is off on its own account, so switching on the top bar does not bring it up.
    back.GetObject().SetActive(false);
    return value;
}

void BuildBanners(engine::SceneObject& canvas, Controller& c) {
    // The call fills both fields: speedingBanner through its last argument and speedingText from
    // what it returns.
    c.speedingText =
        engine::Ref<engine::Text>(Banner(canvas, "speedingBanner", "SPEEDING", {-440.0f, -150.0f},
                                         "speedingText", c.speedingBanner));
    engine::Text& combo = Banner(canvas, "comboBanner", "NEAR MISS COMBO", {440.0f, -150.0f},
                                 "comboText", c.comboBanner);
    // Banner starts its value at "0s", which suits a time; the combo is a multiplier and starts at
    // "x1".
    combo.SetText("x1");
    c.comboText = engine::Ref<engine::Text>(combo);
    // invisible until a checkpoint lifts it; its colour is recorded with alpha 0
    engine::Text& bonus =
        Label(canvas, "checkpointBonusText", "+0s", 56, {0.5f, 0.5f}, {300, 70}, {0.0f, -60.0f});
    bonus.SetBold(true);
    bonus.shadow = true;
    // Takes only the red, green and blue of bonusGreen and puts 0 in place of its alpha of 1.
    // Unlike the banners, the object itself stays on.
    bonus.SetColor({glm::vec3(bonusGreen), 0.0f});
    c.checkpointBonusText = engine::Ref<engine::Text>(bonus);
}

// ---- the revive offer ----

void BuildReviveOffer(engine::SceneObject& canvas, Controller& c) {
    // Only the title, the offer line and the counter are made here. The buttons come from the
    // helper that endless mode uses too, which gets the panel, the counter, the button heights and
    // the controller.
    engine::Image& panel = UiFactory::CreateImage(canvas, "timeoutCanvas", "rounded", panelColor,
                                                  {0.5f, 0.5f}, {560.0f, 440.0f});
    engine::SceneObject& p = panel.GetObject();
    Label(p, "Title", "TIME'S UP!", 48, {0.5f, 0.88f}, {520, 60}).SetBold(true);
    // The 19 is fixed text and is not read from the controller, so a change to the time granted
    // has to be repeated here.
    Label(p, "Offer", "+19 SECONDS TO FINISH THE LEVEL", 24, {0.5f, 0.77f}, {520, 34});
    engine::Text& counter = Label(p, "timeoutCounterText", "10", 80, {0.5f, 0.59f}, {200, 96});
    counter.SetBold(true);
    counter.SetColor(gold);
    RunEndPanels::AddOfferButtons(p, counter, {.yes = 0.37f, .video = 0.21f, .no = 0.07f}, c);
}

// ---- the results panel and its clips ----

engine::Text& RewardLine(engine::SceneObject& panel, std::string name, std::string_view caption,
                         float y) {
    // The caption's name is put together before `name` is moved into the value label. With the two
    // lines swapped, the caption would be built from a string that had been moved from.
    Label(panel, name + "Caption", caption, 28, {0.3f, y}, {300, 40});
    engine::Text& value = Label(panel, std::move(name), "0", 30, {0.72f, y}, {200, 40});
    value.SetColor(gold);
    return value;
}

// "LEVEL" and a window in which the old number sits and the new one waits below it.
void BuildLevelNumber(engine::SceneObject& panel, Controller& c) {
    engine::RectTransform& title =
        UiFactory::CreateRect(panel, "levelCompleteTitleGO", {0.5f, 0.77f}, {320, 56});
    Label(title.GetObject(), "LevelCaption", "LEVEL", 34, {0.3f, 0.5f}, {160, 50});
    engine::RectTransform& window =
        UiFactory::CreateRect(title.GetObject(), "LevelNumWindow", {0.72f, 0.5f}, {90, 50});
    // Clips the numbers to the 90 by 50 window. Without it the waiting number would be visible
    // below the old one before the roll. Its box reaches only 3.3 units into the window, 50 less
    // 46.7.
    window.GetObject().AddComponent<engine::RectMask>();
    engine::Text& previous =
        Label(window.GetObject(), "previousLevelNumText", "00", 40, {0.5f, 0.5f}, {90, 50});
    engine::Text& next = Label(window.GetObject(), "levelNumText", "00", 40, {0.5f, 0.5f}, {90, 50},
                               {0.0f, -levelNumHeight});
    previous.SetBold(true);
    next.SetBold(true);
    next.SetColor(gold);
    c.levelCompleteTitleGO = engine::Ref<engine::SceneObject>(title.GetObject());
    c.previousLevelNumText = engine::Ref<engine::Text>(previous);
    c.levelNumText = engine::Ref<engine::Text>(next);
}

// The panel swells in; on a failure it also drops a little, as if it sagged.
engine::AnimationClip PanelClip(std::string name, bool win) {
    // A win overshoots to 1.06 at 0.18 s and settles to 1 by 0.32 s; a failure reaches 1 at 0.18 s
    // and stays there.
    engine::AnimationClip clip(std::move(name));
    clip.AddTrack("", engine::AnimProperty::Scale,
                  {{0.0f, 0.6f, engine::KeyInterp::Smooth},
                   {0.18f, win ? 1.06f : 1.0f, engine::KeyInterp::Smooth},
                   {0.32f, 1.0f}});
    // Fully opaque at 0.2 s, before the scale comes to rest.
    clip.AddTrack("", engine::AnimProperty::Alpha, {{0.0f, 0.0f}, {0.2f, 1.0f}});
    // Ends at 0.32 s like the scale track, so the drop and the swell stop together.
    if (!win) clip.AddTrack("", engine::AnimProperty::PositionY, {{0.0f, 30.0f}, {0.32f, 0.0f}});
    return clip;
}

void BuildResults(engine::SceneObject& canvas, Controller& c) {
    // below the clock, which stays in view with the time that was left
    engine::Image& panel = UiFactory::CreateImage(canvas, "levelEndCanvas", "rounded", panelColor,
                                                  {0.5f, 0.5f}, {640.0f, 560.0f}, {0.0f, -45.0f});
    engine::SceneObject& p = panel.GetObject();
    // Both titles take the same place, so only one may be on. The panel is built showing the
    // victory, and the timeout title is switched off below.
    engine::Text& victory =
        Label(p, "levelEndVictoryTitle", "LEVEL COMPLETE!", 48, {0.5f, 0.91f}, {600, 60});
    engine::Text& timeout =
        Label(p, "levelEndTimeoutTitle", "TIME OUT", 48, {0.5f, 0.91f}, {600, 60});
    victory.SetBold(true);
    victory.SetColor(gold);
    timeout.SetBold(true);
    timeout.GetObject().SetActive(false);
    c.levelEndVictoryTitle = engine::Ref<engine::SceneObject>(victory.GetObject());
    c.levelEndTimeoutTitle = engine::Ref<engine::SceneObject>(timeout.GetObject());
    BuildLevelNumber(p, c);
    // The four lines are 0.085 apart, which is 47.6 units on a panel 560 high and clears their
    // boxes of 40. The total stands further off, at 0.27, to set it apart.
    c.distanceRewardText =
        engine::Ref<engine::Text>(RewardLine(p, "distanceRewardText", "DISTANCE", 0.64f));
    c.speedingRewardText =
        engine::Ref<engine::Text>(RewardLine(p, "speedingRewardText", "SPEEDING", 0.555f));
    c.retrogradeRewardText =
        engine::Ref<engine::Text>(RewardLine(p, "retrogradeRewardText", "WRONG WAY", 0.47f));
    c.overtakeRewardText =
        engine::Ref<engine::Text>(RewardLine(p, "overtakeRewardText", "OVERTAKES", 0.385f));
    engine::Text& total = RewardLine(p, "totalRewardText", "TOTAL", 0.27f);
    total.SetBold(true);
    c.totalRewardText = engine::Ref<engine::Text>(total);
    c.continueButton = engine::Ref<engine::Button>(
        UiFactory::CreateButton(p, "continueButton", "CONTINUE", {0.7f, 0.1f}, {240, 64}));
    c.homeButton = engine::Ref<engine::Button>(
        UiFactory::CreateButton(p, "homeButton", "HOME", {0.3f, 0.1f}, {240, 64}));
    auto& player = p.AddComponent<engine::AnimationPlayer>();
    // The clip names are read from the controller's own fields, so the names it holds and the
    // clips stored here cannot drift apart.
    player.AddClip(PanelClip(c.levelCompleteAnimName, true));
    player.AddClip(PanelClip(c.levelFailAnimName, false));
    c.levelEndCanvas = engine::Ref<engine::SceneObject>(p);
    c.levelEndCanvasAnimationComponent = engine::Ref<engine::AnimationPlayer>(player);
    p.SetActive(false);
}

}  // namespace

// ---- the checkpoint gate ----

engine::Template CareerModeScene::CheckpointGate() {
    // Material and mesh are static: they are made on the first call and shared by every gate after
    // that. This is also why the template's function can use them without capturing them.
    static const auto material = std::make_shared<engine::Material>("checkpoint gate");
    static const std::shared_ptr<engine::Mesh> mesh = [] {
        const glm::vec4 post{0.92f, 0.92f, 0.9f, 1.0f};
        const glm::vec4 green{0.15f, 0.75f, 0.3f, 1.0f};
        const glm::vec4 dark{0.08f, 0.1f, 0.1f, 1.0f};
        // Moves the posts off the road: a post is 0.5 wide, so its inner face stands 0.35 beyond
        // the road's edge.
        const float half = PatchTemplates::roadHalfWidth + 0.6f;
        engine::MeshBuilder b;
        // A box is placed by its centre, so a height of 5.6 centred at 2.8 puts the foot at 0.
        for (float side : {-1.0f, 1.0f}) b.AddBox({side * half, 2.8f, 0}, {0.5f, 5.6f, 0.5f}, post);
        // a chequered banner across the road, cut in squares so the bend can move it
        constexpr int squares = 16;
        const float width = 2 * half / squares;
        // Sixteen columns cover the width from post to post, and the half step puts the first
        // square's edge at -half. The two rows are centred at 5.0 and 5.5 and so reach from 4.75
        // to 5.75. Colours alternate with the parity of column plus row.
        for (int i = 0; i < squares; ++i)
            for (int row = 0; row < 2; ++row)
                b.AddBox({-half + width * (static_cast<float>(i) + 0.5f), 5.0f + 0.5f * row, 0},
                         {width, 0.5f, 0.2f}, (i + row) % 2 ? green : dark);
        // a line on the road itself
        b.AddRoadStrip({0, 0.03f, 0}, 2 * PatchTemplates::roadHalfWidth, 0.6f, 8, 1, green);
        return b.Build("checkpoint gate");
    }();
    return {"Checkpoint", [](engine::SceneObject& root) {
                root.AddComponent<engine::MeshRenderer>(mesh, material);
            }};
}

// ---- the part ----

void CareerModeScene::AddToGameplay(GameplaySceneParts& scene) {
    // Checked before anything is created, so a scene without the slot is left as it was and gets a
    // logged error instead.
    if (!scene.modes || !scene.modes->careerModeController) {
        engine::Log::Error("modes",
                           "The gameplay scene has no mode slots yet; career mode is left out "
                           "of it.");
        return;
    }
    engine::SceneObject& slot = *scene.modes->careerModeController;
    auto& controller = slot.AddComponent<Controller>();
    controller.careerLevels = game::CareerLevelCatalog::Levels();
    controller.checkPointPrefab = CheckpointGate();
    engine::Canvas& canvas = UiFactory::CreateCanvas(*scene.world, "CareerCanvas", panelSortOrder);
    BuildClock(canvas.GetObject(), controller);
    BuildTopBar(canvas.GetObject(), controller);
    // Dereferences the field that BuildTopBar has just set, so this call cannot move above it.
    BuildBanners(*controller.careerModeGameplayCanvas, controller);
    BuildReviveOffer(canvas.GetObject(), controller);
    BuildResults(canvas.GetObject(), controller);
}

}  // namespace content
