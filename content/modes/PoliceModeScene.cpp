/*
 * Builds the police pursuit's screen elements in code and connects them to the mode's controller.
 * AddToGameplay puts the controller on its slot, gives it the car template and creates one canvas;
 * the Build functions then fill that canvas and store references to their objects in the
 * controller's fields. The four top-level pieces start inactive, so nothing of the mode shows
 * until they are switched on. No click handlers or game rules are set here; the controller
 * receives the widgets and nothing more.
 */
#include "content/modes/PoliceModeScene.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/modes/PoliceCarTemplate.h"
#include "content/scenes/GameplayScene.h"
#include "content/scenes/RunPanelLayout.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/core/GameModesManager.h"
#include "game/modes/PolicePursuitModeController.h"

namespace content {

namespace {

using engine::UiFactory;

constexpr int canvasSortOrder = 20;  // above the gameplay screen and its crash wash
const glm::vec4 panelColor{0.05f, 0.07f, 0.12f, 0.92f};
const glm::vec4 gold{1.0f, 0.84f, 0.2f, 1.0f};
const glm::vec4 sirenRed{0.95f, 0.12f, 0.1f, 1.0f};
constexpr const char* alarmSprite = "alarm_frame";

// Text that takes no pointer hits, so a label lying over a button or a riding control does not
// swallow the press.
engine::Text& Label(engine::SceneObject& parent, std::string name, std::string_view text,
                    float size, glm::vec2 anchor, glm::vec2 box, glm::vec2 pos = {0, 0}) {
    engine::Text& t = UiFactory::CreateText(parent, std::move(name), text, size, anchor, box, pos);
    t.raycastTarget = false;
    return t;
}

// Covers the whole parent. Pointer hits are off because a full-screen image would otherwise block
// the controls beneath it.
engine::Image& FullScreen(engine::SceneObject& parent, std::string name, std::string_view sprite,
                          glm::vec4 color) {
    engine::Image& image = UiFactory::CreateImage(parent, std::move(name), sprite, color);
    image.Rect()->Stretch(0.0f);
    image.raycastTarget = false;
    return image;
}

// A red glow along the screen's edges fading to clear within a quarter of the picture.
void RegisterAlarmSprite() {
    // Sprites are registered by name, so a sprite left from an earlier build of the scene is used
    // again.
    if (engine::Sprites::Find(alarmSprite)) return;
    constexpr int size = 64, border = 24;
    std::vector<uint8_t> rgba(size * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance in pixels to the nearest edge. Opacity falls with the square of the depth:
            // alpha is 230 at the rim, 58 at 12 pixels in and 0 from 24 pixels on.
            const int edge = std::min({x, y, size - 1 - x, size - 1 - y});
            const float t = std::clamp(1.0f - static_cast<float>(edge) / border, 0.0f, 1.0f);
            uint8_t* p = &rgba[(y * size + x) * 4];
            p[0] = 255;
            p[1] = 30;
            p[2] = 20;
            p[3] = static_cast<uint8_t>(std::lround(230.0f * t * t));
        }
    // The fade's width is also the slicing border, so the 16 x 16 middle that gets stretched is
    // wholly clear and the glow keeps its shape on a wide screen.
    engine::Sprites::Register(alarmSprite, size, size, std::move(rgba), border);
}

// The escape and coin counters at the top of the screen while riding.
void BuildGameplayOverlay(engine::SceneObject& canvas, game::PolicePursuitModeController& c) {
    engine::RectTransform& overlay = UiFactory::CreateRect(canvas, "policePursuitGameplayCanvas");
    overlay.Stretch();
    engine::Image& back = UiFactory::CreateImage(overlay.GetObject(), "escapeTimesBGGO", "rounded",
                                                 {0.0f, 0.0f, 0.0f, 0.45f}, {0.5f, 1.0f},
                                                 {260.0f, 90.0f}, {0.0f, -60.0f});
    back.raycastTarget = false;
    engine::SceneObject& b = back.GetObject();
    Label(b, "EscapesTitle", "ESCAPES", 19, {0.25f, 0.78f}, {130, 30});
    // Two columns centred at a quarter and three quarters of the 260 wide box, each 130 wide, so
    // they fill it without overlapping.
    engine::Text& escapes = Label(b, "escapeTimesText", "0", 40, {0.25f, 0.36f}, {130, 54});
    escapes.SetBold(true);
    Label(b, "CoinsTitle", "COINS", 19, {0.75f, 0.78f}, {130, 30});
    engine::Text& coins = Label(b, "coinsText", "0", 40, {0.75f, 0.36f}, {130, 54});
    coins.SetBold(true);
    coins.SetColor(gold);
    c.policePursuitGameplayCanvas = engine::Ref<engine::SceneObject>(overlay.GetObject());
    c.escapeTimesBGGO = engine::Ref<engine::SceneObject>(b);
    c.escapeTimesText = engine::Ref<engine::Text>(escapes);
    c.coinsText = engine::Ref<engine::Text>(coins);
    // The overlay and the counter box inside it are switched off separately, so both have to be
    // active before the counters can be seen.
    overlay.GetObject().SetActive(false);
    b.SetActive(false);
}

// A slider used purely as a gauge: it can't be dragged, and its value is left for the controller
// to set through sirenSlider.
engine::Slider& SirenMeter(engine::SceneObject& parent) {
    engine::Slider& meter =
        UiFactory::CreateSlider(parent, "sirenSlider", {0.5f, 1.0f}, {420, 26}, {30, -140});
    meter.interactable = false;
    // The fill is looked up step by step; if a part is absent the meter keeps its default colour.
    if (engine::RectTransform* fill = meter.fillRect.Get())
        if (auto* image = fill->GetObject().GetComponent<engine::Image>())
            image->SetColor(sirenRed);
    if (auto* back = meter.GetObject().FindChild("Background"))
        if (auto* image = back->GetComponent<engine::Image>()) image->raycastTarget = false;
    Label(parent, "SirenTitle", "SIREN", 24, {0.5f, 1.0f}, {120, 30}, {-250, -140}).SetBold(true);
    return meter;
}

// Shown only during a chase: the alarm, the flash and the siren meter.
void BuildChaseOverlay(engine::SceneObject& canvas, game::PolicePursuitModeController& c) {
    engine::RectTransform& overlay = UiFactory::CreateRect(canvas, "policePursuitCanvas");
    overlay.Stretch();
    engine::SceneObject& o = overlay.GetObject();
    engine::Image& alarm = FullScreen(o, "blinkImage", alarmSprite, {1, 1, 1, 1});
    // Sliced drawing stretches the middle of the sprite and keeps the border's proportions;
    // sliceScale then enlarges that border for the screen.
    alarm.type = engine::ImageType::Sliced;
    alarm.sliceScale = 5.0f;
    engine::Image& flash = FullScreen(o, "camCaptureEffectImage", "white", {1, 1, 1, 0.4f});
    // Here the image component is disabled, not its object, so switching the chase overlay on does
    // not show the flash with it.
    flash.SetEnabled(false);
    c.sirenSlider = engine::Ref<engine::Slider>(SirenMeter(o));
    c.blinkImage = engine::Ref<engine::Image>(alarm);
    c.camCaptureEffectImage = engine::Ref<engine::Image>(flash);
    c.policePursuitCanvas = engine::Ref<engine::SceneObject>(o);
    o.SetActive(false);
}

engine::Image& Panel(engine::SceneObject& parent, std::string name, glm::vec2 size) {
    return UiFactory::CreateImage(parent, std::move(name), "rounded", panelColor, {0.5f, 0.5f},
                                  size);
}

void BuildEscapePanel(engine::SceneObject& canvas, game::PolicePursuitModeController& c) {
    engine::Image& panel = Panel(canvas, "policePursuitSuccessfulEscapePanel", {520.0f, 220.0f});
    // The player is still riding when this panel appears, so it must let touches through to the
    // controls below.
    panel.raycastTarget = false;
    engine::SceneObject& p = panel.GetObject();
    engine::Text& title = Label(p, "Title", "ESCAPED!", 64, {0.5f, 0.64f}, {500, 80});
    title.SetBold(true);
    title.SetColor({0.45f, 1.0f, 0.4f, 1.0f});
    // The amount is read from the controller's constant when the scene is built, so the text
    // follows a change of that constant but is not updated during a run.
    engine::Text& reward =
        Label(p, "Reward", fmt::format("+{} COINS", game::PolicePursuitModeController::escapeCoins),
              36, {0.5f, 0.26f}, {500, 50});
    reward.SetColor(gold);
    c.policePursuitSuccessfulEscapePanel = engine::Ref<engine::SceneObject>(p);
    p.SetActive(false);
}

void BuildFailPanel(engine::SceneObject& canvas, game::PolicePursuitModeController& c) {
    // a crash is a capture: the panel opens under the crash title's band
    engine::Image& panel = Panel(canvas, "policePursuitFailCanvas", {600.0f, 380.0f});
    // The panel's height is given twice, in its size and to PanelY; change both together or the
    // panel shifts out of its place.
    panel.Rect()->SetAnchoredPosition({0.0f, RunPanelLayout::PanelY(380.0f)});
    engine::SceneObject& p = panel.GetObject();
    engine::Text& title = Label(p, "Title", "BUSTED!", 72, {0.5f, 0.8f}, {560, 90});
    title.SetBold(true);
    title.SetColor(sirenRed);
    Label(p, "Subtitle", "The police caught you.", 30, {0.5f, 0.56f}, {560, 44});
    // The button centres are at 180 and 420 across the 600 wide panel, 240 apart, and each button
    // is 240 wide. They meet edge to edge, so making either wider would overlap them.
    c.failRestartButton = engine::Ref<engine::Button>(
        UiFactory::CreateButton(p, "failRestartButton", "RESTART", {0.3f, 0.18f}, {240, 70}));
    c.failContinueButton = engine::Ref<engine::Button>(
        UiFactory::CreateButton(p, "failContinueButton", "CONTINUE", {0.7f, 0.18f}, {240, 70}));
    c.policePursuitFailCanvas = engine::Ref<engine::SceneObject>(p);
    p.SetActive(false);
}

}  // namespace

void PoliceModeScene::AddToGameplay(GameplaySceneParts& scene) {
    // Without the slot there is nowhere to put the controller, so this returns before anything is
    // created and the rest of the scene is built without the mode.
    if (!scene.modes || !scene.modes->policePursuitModeController) {
        engine::Log::Error("modes",
                           "The gameplay scene has no mode slots yet; police pursuit is left out "
                           "of it.");
        return;
    }
    // Comes before the overlays because blinkImage asks for this sprite by name.
    RegisterAlarmSprite();
    engine::SceneObject& slot = *scene.modes->policePursuitModeController;
    auto& controller = slot.AddComponent<game::PolicePursuitModeController>();
    controller.policePrefab = PoliceCarTemplate::Build();
    engine::Canvas& canvas = UiFactory::CreateCanvas(*scene.world, "PoliceCanvas", canvasSortOrder);
    // drawn in this order: the chase's wash under the counters and panels
    BuildChaseOverlay(canvas.GetObject(), controller);
    BuildGameplayOverlay(canvas.GetObject(), controller);
    BuildEscapePanel(canvas.GetObject(), controller);
    BuildFailPanel(canvas.GetObject(), controller);
}

}  // namespace content
