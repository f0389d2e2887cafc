/*
 * Builds the parts of the riding screen that lie over the game: touch controls, the starting
 * countdown and the loading panel. Add creates the controls and countdown under the HUD, makes the
 * animation clips that move them, and gives both players to a StartingCountdownManager. The clips
 * find their targets by object path, so the names used in the Build methods and in the clip
 * functions have to match. The manager and the loading panel are published in the scene's registry
 * for other code to reach.
 */
#include "content/scenes/GameplayOverlay.h"

#include <string>

#include "content/scenes/GameplayScene.h"
#include "content/scenes/HoldButton.h"
#include "content/scenes/RidingControlsFade.h"
#include "content/scenes/WheelieChargeDisplay.h"
#include "engine/core/World.h"
#include "engine/ui/AnimationPlayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/core/Pell_Loading.h"
#include "game/core/ReferencesManager.h"
#include "game/core/StartingCountdownManager.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/rider/BikeController.h"
#include "game/rider/MobileInputHandler.h"

namespace content {

namespace {

using engine::AnimProperty;
using engine::KeyInterp;

constexpr glm::vec4 controlTint{0.08f, 0.09f, 0.12f, 1.0f};
constexpr float buttonSize = 150.0f;
constexpr float countdownStep = 0.55f;  // s per number of the countdown

// A round button whose caption scales with it: 0.19 of the size gives 28.5 for the usual 150 and
// 24.7 for the 130 wheelie button. The caption takes no pointer hits, so a press on the letters
// still reaches the disc that carries the HoldButton.
HoldButton& MakeControl(engine::SceneObject& parent, const char* name, const char* label,
                        glm::vec2 anchor, glm::vec2 position, float size = buttonSize) {
    engine::Image& disc = engine::UiFactory::CreateImage(parent, name, "circle", controlTint,
                                                         anchor, {size, size}, position);
    engine::Text& text = engine::UiFactory::CreateText(disc.GetObject(), "Label", label,
                                                       size * 0.19f, {0.5f, 0.5f}, {size, size});
    text.SetBold(true);
    text.raycastTarget = false;
    return disc.GetObject().AddComponent<HoldButton>();
}

// Binds the control's press and release to the input controller's handler pair.
void Bind(HoldButton& control, engine::Ref<game::MobileInputHandler> input,
          void (game::MobileInputHandler::*down)(), void (game::MobileInputHandler::*up)()) {
    // The reference is captured by value and tested at each press, so a press without an input
    // handler does nothing.
    control.onDown = [input, down] {
        if (input) (input.Get()->*down)();
    };
    control.onUp = [input, up] {
        if (input) (input.Get()->*up)();
    };
}

// Looked up anew on each call, so the wheelie button acts on the bike of the moment; null when
// there is no handler or it has no bike.
game::BikeController* RunBike() {
    game::Krel_GamePlayHandler* handler = game::Krel_GamePlayHandler::Instance();
    return handler ? handler->bikeController.Get() : nullptr;
}

// Builds both directions from one set of numbers, so hiding is the mirror of showing. For example,
// the left button rests 110 units from the edge and is shown from 110 - 260 = -150.
engine::AnimationClip ControlsClip(const char* name, bool show) {
    engine::AnimationClip clip(name);
    const float from = show ? 0.0f : 1.0f, to = show ? 1.0f : 0.0f;
    clip.AddTrack("Controls", AnimProperty::Alpha, {{0.0f, from, KeyInterp::Smooth}, {0.3f, to}});
    // the steering pair slides in from the left edge, the pedals from the right
    clip.AddTrack(
        "Controls/Riding/Steer", AnimProperty::PositionX,
        {{0.0f, show ? -260.0f : 0.0f, KeyInterp::Smooth}, {0.3f, show ? 0.0f : -260.0f}});
    clip.AddTrack("Controls/Riding/Pedals", AnimProperty::PositionX,
                  {{0.0f, show ? 260.0f : 0.0f, KeyInterp::Smooth}, {0.3f, show ? 0.0f : 260.0f}});
    // Showing has to activate the group at once or the fade in would be invisible; hiding keeps it
    // active until the fade ends at 0.3 s.
    if (show)
        clip.AddTrack("Controls", AnimProperty::Active, {{0.0f, 1.0f}});
    else
        clip.AddTrack("Controls", AnimProperty::Active, {{0.0f, 1.0f}, {0.3f, 0.0f}});
    return clip;
}

// Gives each number its own slot of countdownStep seconds, one after the other. With four numbers
// \"3\" has 0 to 0.55, \"2\" has 0.55 to 1.1, and the whole countdown goes off at 2.2.
engine::AnimationClip CountdownClip(const char* const* numbers, int count) {
    engine::AnimationClip clip("StartingCountdownAnim");
    clip.AddTrack("Countdown", AnimProperty::Active, {{0.0f, 1.0f}, {count * countdownStep, 0.0f}});
    for (int i = 0; i < count; ++i) {
        const std::string path = std::string("Countdown/") + numbers[i];
        const float start = i * countdownStep, end = start + countdownStep;
        // The leading zero key keeps a later number off until its turn. The first number starts at
        // 0, where that key would clash with its own switch-on key, so it is dropped.
        std::vector<engine::Keyframe> active{{0.0f, 0.0f}, {start, 1.0f}, {end, 0.0f}};
        if (i == 0) active.erase(active.begin());
        clip.AddTrack(path, AnimProperty::Active, active);
        // Each number lands from 1.8 times its size in 0.25 s and then shrinks slowly.
        // countdownStep must stay above 0.25, or these keys are no longer in time order.
        clip.AddTrack(path, AnimProperty::Scale,
                      {{start, 1.8f, KeyInterp::Smooth}, {start + 0.25f, 1.0f}, {end, 0.9f}});
        clip.AddTrack(path, AnimProperty::Alpha,
                      {{start, 0.0f}, {start + 0.12f, 1.0f}, {end - 0.1f, 1.0f}, {end, 0.0f}});
    }
    return clip;
}

}  // namespace

void GameplayOverlay::Add(GameplaySceneParts& scene) {
    engine::SceneObject& hud = scene.hud->GetObject();
    BuildControls(scene, hud);
    engine::AnimationPlayer& countdown = BuildCountdown(hud);

    // Sits on the HUD and not on Controls, because the clips switch Controls itself on and off and
    // name it as the start of their paths.
    auto& controlsPlayer = hud.AddComponent<engine::AnimationPlayer>();
    controlsPlayer.AddClip(ControlsClip("ControlsShowAnim", true));
    controlsPlayer.AddClip(ControlsClip("ControlsHideAnim", false));
    controlsPlayer.defaultClip = "ControlsShowAnim";

    auto& manager = hud.AddComponent<game::StartingCountdownManager>();
    manager.countdownAnimationComponent = engine::Ref<engine::AnimationPlayer>(countdown);
    manager.controlsAnimationComponent = engine::Ref<engine::AnimationPlayer>(controlsPlayer);
    scene.registry->startingCountdownManager = engine::Ref<game::StartingCountdownManager>(manager);

    // its own canvas, above every panel of the run
    engine::Canvas& top = engine::UiFactory::CreateCanvas(*scene.world, "LoadingCanvas", 100);
    // The panel comes back inactive but already has its Pell_Loading component, so the dereference
    // on the next line holds.
    engine::SceneObject& loading = BuildLoadingPanel(top.GetObject());
    const engine::Ref<game::Pell_Loading> panel(*loading.GetComponent<game::Pell_Loading>());
    scene.registry->pell_Loading = panel;
}

void GameplayOverlay::BuildControls(GameplaySceneParts& scene, engine::SceneObject& hud) {
    engine::RectTransform& root = engine::UiFactory::CreateRect(hud, "Controls");
    root.Stretch(0.0f);
    root.GetObject().AddComponent<engine::CanvasGroup>();
    // the countdown's clips animate the group above; the fade for keyboard riders has its own
    engine::RectTransform& riding = engine::UiFactory::CreateRect(root.GetObject(), "Riding");
    riding.Stretch(0.0f);
    // Copied into the handlers below, so the registry's inputController has to be set before the
    // overlay is added.
    const engine::Ref<game::MobileInputHandler> input = scene.registry->inputController;
    auto& fade = riding.GetObject().AddComponent<RidingControlsFade>();
    fade.group =
        engine::Ref<engine::CanvasGroup>(riding.GetObject().AddComponent<engine::CanvasGroup>());
    fade.input = input;
    engine::RectTransform& steer = engine::UiFactory::CreateRect(riding.GetObject(), "Steer");
    steer.Stretch(0.0f);
    engine::RectTransform& pedals = engine::UiFactory::CreateRect(riding.GetObject(), "Pedals");
    pedals.Stretch(0.0f);

    using H = game::MobileInputHandler;
    // Neighbouring buttons are 170 apart across the screen and 150 wide, which leaves a gap of 20
    // between the discs, here and between the two pedals.
    Bind(MakeControl(steer.GetObject(), "Left", "\u25C0", {0, 0}, {110, 110}), input,
         &H::OnLeftButtonDown, &H::OnLeftButtonUp);
    Bind(MakeControl(steer.GetObject(), "Right", "\u25B6", {0, 0}, {280, 110}), input,
         &H::OnRightButtonDown, &H::OnRightButtonUp);
    Bind(MakeControl(pedals.GetObject(), "Gas", "GAS", {1, 0}, {-110, 230}), input,
         &H::OnGasButtonDown, &H::OnGasButtonUp);
    Bind(MakeControl(pedals.GetObject(), "Brake", "BRAKE", {1, 0}, {-280, 190}), input,
         &H::OnBrakeButtonDown, &H::OnBrakeButtonUp);
    HoldButton& wheelie =
        MakeControl(pedals.GetObject(), "Wheelie", "WHEELIE", {1, 0}, {-120, 400}, 130.0f);
    // The wheelie goes straight to the bike, unlike the other four controls, which pass through
    // the input handler.
    wheelie.onDown = [] {
        if (game::BikeController* bike = RunBike()) bike->StartWheeling();
    };
    wheelie.onUp = [] {
        if (game::BikeController* bike = RunBike()) bike->EndWheeling();
    };
    // Comes last because it takes the wheelie button and the fade made above.
    WheelieChargeDisplay::Build(hud, wheelie, fade);
}

engine::AnimationPlayer& GameplayOverlay::BuildCountdown(engine::SceneObject& hud) {
    // Each string serves as caption, object name and part of the clip's path. The count passed to
    // CountdownClip below has to follow the length of this list.
    static constexpr const char* numbers[] = {"3", "2", "1", "GO!"};
    engine::RectTransform& holder = engine::UiFactory::CreateRect(hud, "CountdownHolder");
    holder.Stretch(0.0f);
    engine::RectTransform& root =
        engine::UiFactory::CreateRect(holder.GetObject(), "Countdown", {0.5f, 0.68f}, {400, 220});
    for (const char* n : numbers) {
        engine::Text& t =
            engine::UiFactory::CreateText(root.GetObject(), n, n, 150, {0.5f, 0.5f}, {400, 220});
        t.SetBold(true);
        t.shadow = true;
        t.shadowOffset = {5.0f, -5.0f};
        t.raycastTarget = false;
        // Compared as a string_view, since comparing the bare pointers would test addresses and
        // not the text.
        t.SetColor(std::string_view(n) == "GO!" ? glm::vec4{0.45f, 1.0f, 0.4f, 1.0f}
                                                : glm::vec4{1.0f, 0.85f, 0.2f, 1.0f});
        t.GetObject().SetActive(false);
    }
    root.GetObject().SetActive(false);
    // The player is on the holder, which stays active, while its clip turns the Countdown child on
    // and off.
    auto& player = holder.GetObject().AddComponent<engine::AnimationPlayer>();
    player.AddClip(CountdownClip(numbers, 4));
    return player;
}

engine::SceneObject& GameplayOverlay::BuildLoadingPanel(engine::SceneObject& screen) {
    engine::Image& back = engine::UiFactory::CreateImage(screen, "Pell_Loading", "white",
                                                         {0.05f, 0.06f, 0.09f, 1.0f});
    back.Rect()->Stretch(0.0f);
    engine::SceneObject& panel = back.GetObject();
    engine::Text& title =
        engine::UiFactory::CreateText(panel, "Title", "LOADING", 64, {0.5f, 0.6f}, {800, 100});
    title.SetBold(true);
    engine::UiFactory::CreateImage(panel, "BarBack", "rounded", {0.2f, 0.22f, 0.27f, 1.0f},
                                   {0.5f, 0.45f}, {820, 44});
    // The fill is 20 narrower and 16 lower than its backing, which leaves a rim of 10 at the ends
    // and 8 above and below.
    engine::Image& fill = engine::UiFactory::CreateImage(
        panel, "BarFill", "white", {1.0f, 0.62f, 0.1f, 1.0f}, {0.5f, 0.45f}, {800, 28});
    fill.type = engine::ImageType::Filled;
    fill.fillMethod = engine::FillMethod::Horizontal;
    // Starts empty to agree with the \"0%\" caption; the two are separate widgets, so whatever
    // reports progress has to update both.
    fill.SetFillAmount(0);
    engine::Text& percent =
        engine::UiFactory::CreateText(panel, "Percentage", "0%", 40, {0.5f, 0.35f}, {300, 60});
    // Switched off before the component is added, so the panel is already inactive while its
    // references are filled in.
    panel.SetActive(false);
    auto& loading = panel.AddComponent<game::Pell_Loading>();
    loading.m_loadingFiller = engine::Ref<engine::Image>(fill);
    loading.m_loadingPercentageText = engine::Ref<engine::Text>(percent);
    return panel;
}

}  // namespace content
