/*
 * Builds the settings panel in code and hands references to its buttons, pills and texts to a
 * SettingsManager, which works on them from then on. Build makes the same panel for the menu and
 * for the paused run; its flag picks the title, the bottom buttons and the first focused button.
 * Build returns with the panel switched off, the caller adds the links that only its scene has,
 * and the manager's object is switched on last, when its fields are filled.
 */
#include "content/menu/SettingsPanel.h"

#include <string>

#include "content/menu/MenuColours.h"
#include "content/scenes/GameplayScene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/AnimationPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/core/GameplayCanvasesManager.h"
#include "game/core/ReferencesManager.h"
#include "game/ui/GameplayCanvas.h"
#include "game/ui/MainMenuManager.h"
#include "game/ui/PauseTriggers.h"
#include "game/ui/SettingsManager.h"

namespace content {
namespace {

using namespace menu_colours;

using engine::AnimProperty;
using engine::KeyInterp;
using engine::UiFactory;

// Both tracks of both clips end at this time, so the manager's delay is the ceiling for it: a
// longer clip would be cut off before the panel had faded out.
constexpr float kClipLength = 0.3f;  // s; shorter than the manager's hide delay

// Lets the compiler work out the type, so that a widget can be assigned to a manager field without
// spelling it. It takes an lvalue only, so a temporary cannot be wrapped by mistake.
template <typename T>
engine::Ref<T> Ref(T& target) {
    return engine::Ref<T>(target);
}

// The default anchor is the parent's centre, so positions inside the card are offsets from its
// middle, with y pointing up. The pause button alone passes a corner, {1, 1}, and so needs
// negative offsets to stay on the screen.
engine::Button& MakeButton(engine::SceneObject& parent, const char* name, const char* label,
                           glm::vec2 size, glm::vec2 position, glm::vec4 tint,
                           glm::vec2 anchor = {0.5f, 0.5f}) {
    engine::Button& button = UiFactory::CreateButton(parent, name, label, anchor, size, position);
    // The tint goes to the Image on the button's own object, not to its label; the lookup is not
    // checked, so the factory's button must carry one.
    button.GetObject().GetComponent<engine::Image>()->SetColor(tint);
    return button;
}

// A pill on the right of a switch with its word: amber "ON" or grey "OFF".
engine::SceneObject& MakeHandle(engine::SceneObject& button, const char* name, bool on) {
    engine::Image& pill = UiFactory::CreateImage(button, name, "rounded", on ? kAmber : kMuted,
                                                 {1.0f, 0.5f}, {96, 48}, {-62, 0});
    // Slicing keeps the rounded corners in shape when the sprite is stretched to 96 by 48.
    pill.type = engine::ImageType::Sliced;
    // The pill and its word lie over the switch; with raycasts off, a press on them reaches the
    // button underneath.
    pill.raycastTarget = false;
    engine::Text& word = UiFactory::CreateText(pill.GetObject(), "Word", on ? "ON" : "OFF", 26,
                                               {0.5f, 0.5f}, {96, 48});
    word.SetBold(true);
    word.raycastTarget = false;
    return pill.GetObject();
}

// One function makes both directions. Showing fades 0 to 1 while the card grows from 0.92 to 1;
// hiding fades 1 to 0 while it shrinks only to 0.96. The scale track finds its target by the name
// "Card", which must stay the same as the one given in Build.
engine::AnimationClip PanelClip(const char* name, bool show) {
    engine::AnimationClip clip(name);
    const float from = show ? 0.0f : 1.0f, to = show ? 1.0f : 0.0f;
    clip.AddTrack("", AnimProperty::Alpha, {{0.0f, from, KeyInterp::Smooth}, {kClipLength, to}});
    clip.AddTrack(
        "Card", AnimProperty::Scale,
        {{0.0f, show ? 0.92f : 1.0f, KeyInterp::Smooth}, {kClipLength, show ? 1 : 0.96f}});
    return clip;
}

}  // namespace

// The menu needs no links beyond those Build makes, so the manager can be switched on as soon as
// the menu knows it.
void SettingsPanel::AddToMenu(engine::SceneObject& screen, game::MainMenuManager& menu) {
    game::SettingsManager& settings = Build(screen, false);
    menu.settingsManager = Ref(settings);
    settings.GetObject().SetActive(true);
}

// Needs the scene's hud and world to be set; the registry may be missing. The order matters: the
// pause button comes first because the manager refers to it, and the restart button exists only
// after Build.
void SettingsPanel::AddToGameplay(GameplaySceneParts& scene) {
    engine::SceneObject& hud = scene.hud->GetObject();
    engine::RectTransform& buttons = UiFactory::CreateRect(hud, "GameplayButtons");
    // Filling the whole hud makes the pause button's corner anchor mean the corner of the screen.
    buttons.Stretch(0.0f);
    auto& screen = buttons.GetObject().AddComponent<game::GameplayCanvas>();
    engine::Button& pause = MakeButton(buttons.GetObject(), "PauseButton", "II", {84, 84},
                                       {-62, -58}, {0.08f, 0.09f, 0.12f, 0.85f}, {1.0f, 1.0f});
    pause.GetObject().GetComponent<engine::Image>()->SetSprite("rounded");
    // Without a registry or its canvases manager the panel is still built; only this link is
    // skipped.
    if (game::ReferencesManager* registry = scene.registry;
        registry && registry->gameplayCanvasesManager)
        registry->gameplayCanvasesManager->gameplayCanvas = Ref(screen);

    engine::Canvas& canvas =
        UiFactory::CreateCanvas(*scene.world, "PauseCanvas", gameplaySortOrder);
    game::SettingsManager& settings = Build(canvas.GetObject(), true);
    settings.gameplayPauseBttn = Ref(pause);
    // The gameplay screen and the pause panel share one restart button, the one BuildRunButtons
    // has just made.
    screen.restartBttn = settings.restartBttn;
    // Added while the manager's object is still off, so the triggers go live together with a
    // manager that has all its buttons.
    settings.GetObject().AddComponent<game::PauseTriggers>();
    settings.GetObject().SetActive(true);
}

// Creates the manager, then the panel with its clips, then the contents of the card, and last the
// focus, which reads buttons that the earlier steps have stored.
game::SettingsManager& SettingsPanel::Build(engine::SceneObject& parent, bool gameplay) {
    // the manager stays on while the panel comes and goes, so its close wait outlasts the panel
    auto& settings =
        parent.GetWorld().CreateObject("SettingsManager").AddComponent<game::SettingsManager>();
    engine::RectTransform& root = UiFactory::CreateRect(parent, "SettingsCanvas");
    root.Stretch(0.0f);
    engine::SceneObject& panel = root.GetObject();
    // The Alpha tracks of the clips need this group: it fades the backdrop and the card as one.
    panel.AddComponent<engine::CanvasGroup>();
    // Built before the card so that it lies behind it; at 0.6 alpha the scene still shows through.
    UiFactory::CreateImage(panel, "Backdrop", "white", {0.0f, 0.0f, 0.0f, 0.6f}).Rect()->Stretch(0);
    engine::Image& card =
        UiFactory::CreateImage(panel, "Card", "rounded", kCard, {0.5f, 0.5f}, {900, 560}, {0, 0});
    card.type = engine::ImageType::Sliced;
    engine::Text& title =
        UiFactory::CreateText(card.GetObject(), "Title", gameplay ? "PAUSED" : "SETTINGS", 56,
                              {0.5f, 1.0f}, {800, 80}, {0, -60});
    title.SetBold(true);

    auto& player = panel.AddComponent<engine::AnimationPlayer>();
    player.useUnscaledTime = true;  // the pause panel shows while time stands still
    player.AddClip(PanelClip("Show", true));
    player.AddClip(PanelClip("Hide", false));
    settings.animatorComponent = Ref(player);
    settings.settingsCanvas = engine::Ref<engine::SceneObject>(panel);

    BuildSwitches(card.GetObject(), settings);
    BuildControlChoice(card.GetObject(), settings);
    if (gameplay) {
        BuildRunButtons(card.GetObject(), settings);
    } else {
        // DONE fills the same field as RESUME does in the pause panel, so the focus setup below
        // needs no second case for the back button.
        settings.settingsCloseButton = Ref(MakeButton(card.GetObject(), "SettingsCloseButton",
                                                      "DONE", {300, 80}, {0, -200}, kAmber));
    }
    auto& focus = panel.AddComponent<engine::FocusScope>();
    focus.backButton = settings.settingsCloseButton;
    // The pause panel starts on RESUME, so one confirm continues the run; the menu starts on the
    // sound switch.
    focus.firstSelected = gameplay ? settings.settingsCloseButton : settings.soundBttn;
    panel.SetActive(false);
    return settings;
}

// Makes each switch with two pills in the same place, both left on here. The names run against the
// words: "SoundOffHandle" is the amber pill that says ON, and "SoundOnHandle" is the grey one that
// says OFF.
void SettingsPanel::BuildSwitches(engine::SceneObject& card, game::SettingsManager& settings) {
    auto makeSwitch = [&](const char* name, const char* caption, const char* offHandle,
                          const char* onHandle, float x) {
        engine::Button& button = MakeButton(card, name, "", {340, 76}, {x, 130}, kButton);
        engine::Text& text = UiFactory::CreateText(button.GetObject(), "Caption", caption, 32,
                                                   {0.0f, 0.5f}, {200, 60}, {110, 0});
        text.SetBold(true);
        text.raycastTarget = false;
        // the off-handle is the picture shown while the setting is on (see SettingsManager)
        engine::SceneObject& whileOn = MakeHandle(button.GetObject(), offHandle, true);
        engine::SceneObject& whileOff = MakeHandle(button.GetObject(), onHandle, false);
        return std::make_tuple(Ref(button), engine::Ref<engine::SceneObject>(whileOff),
                               engine::Ref<engine::SceneObject>(whileOn));
    };
    // The tuple's order is button, grey pill, amber pill, and must match the fields listed here.
    // Swapping the last two would make the switch show the opposite of the setting.
    std::tie(settings.soundBttn, settings.soundOnHandleGO, settings.soundOffHandleGO) =
        makeSwitch("SoundButton", "SOUND", "SoundOffHandle", "SoundOnHandle", -190);
    std::tie(settings.musicBttn, settings.musicOnHandleGO, settings.musicOffHandleGO) =
        makeSwitch("MusicButton", "MUSIC", "MusicOffHandle", "MusicOnHandle", 190);
}

void SettingsPanel::BuildControlChoice(engine::SceneObject& card, game::SettingsManager& settings) {
    UiFactory::CreateText(card, "ControlsCaption", "CONTROLS", 28, {0.5f, 0.5f}, {400, 40}, {0, 50})
        .SetColor(kSoft);
    // Holds references to the manager's own fields, so that filling a Choice in the loop below
    // fills the manager directly.
    struct Choice {
        const char* button;
        const char* label;
        engine::Ref<engine::Button>& field;
        engine::Ref<engine::SceneObject>& highlight;
    };
    std::vector<Choice> choices = {
        {"AutomaticControlButton", "AUTO", settings.automaticControlButton,
         settings.automaticBttnHighlightGO},
        {"ButtonsControlButton", "BUTTONS", settings.buttonsControlButton,
         settings.buttonsBttnHighlightGO},
        {"TiltControlButton", "TILT", settings.tiltControlButton, settings.tiltBttnHighlightGO},
        {"KeyboardControlButton", "KEYS/PAD", settings.keyboardControlButton,
         settings.keyboardBttnHighlightGO},
    };
    // without a sensor the tilt choice is left out of the row, so the row stays centred
    const bool tilt = engine::Input::HasAccelerometer();
    const int shown = tilt ? 4 : 3;
    constexpr float kWidth = 200, kGap = 16;
    int slot = 0;
    for (Choice& c : choices) {
        // The tilt entry is recognised by the address of its field, not by its place in the list,
        // so the entries can be reordered freely.
        const bool visible = tilt || &c.field != &settings.tiltControlButton;
        // Centres the row on 0 with a step of 216. Four choices land at -324, -108, 108 and 324;
        // three land at -216, 0 and 216.
        const float x = (slot - (shown - 1) * 0.5f) * (kWidth + kGap);
        // The tilt button is built even without a sensor, so the manager's references are set
        // either way; it is then put at x 0 and is not switched off here.
        engine::Button& button =
            MakeButton(card, c.button, c.label, {kWidth, 72}, {visible ? x : 0, -30}, kButton);
        engine::Image& mark = UiFactory::CreateImage(button.GetObject(), "Highlight", "white",
                                                     kAmber, {0.5f, 0.0f}, {kWidth, 6}, {0, -6});
        mark.raycastTarget = false;
        c.field = Ref(button);
        c.highlight = engine::Ref<engine::SceneObject>(mark.GetObject());
        // A skipped choice uses up no slot, so without tilt KEYS/PAD takes slot 2 and closes the
        // gap.
        if (visible) ++slot;
    }
}

// Only the pause panel gets these, so in the menu the reason text, home and restart fields stay
// unset. Buttons 240 wide at a step of 270 leave gaps of 30.
void SettingsPanel::BuildRunButtons(engine::SceneObject& card, game::SettingsManager& settings) {
    engine::Text& reason =
        UiFactory::CreateText(card, "PauseReasonText", "", 26, {0.5f, 1.0f}, {820, 40}, {0, -112});
    reason.SetColor(kSoft);
    settings.pauseReasonText = Ref(reason);
    settings.homeBttn =
        Ref(MakeButton(card, "HomeButton", "HOME", {240, 80}, {-270, -190}, kButton));
    settings.restartBttn =
        Ref(MakeButton(card, "RestartButton", "RESTART", {240, 80}, {0, -190}, kButton));
    settings.settingsCloseButton =
        Ref(MakeButton(card, "SettingsCloseButton", "RESUME", {240, 80}, {270, -190}, kAmber));
}

}  // namespace content
