/*
 * Puts an EndlessModeController on the mode manager's endless slot and builds the riding score,
 * the revive offer and the results on one canvas, storing references to the widgets in the
 * controller. The popups beside the rider are separate: they belong to the gameplay screen and are
 * handed to a score displayer added there. Entrances are not played from here; UIAnimator
 * components are only set up with their times and end points.
 */
#include "content/modes/EndlessModeScene.h"

#include "content/audio/GameClips.h"
#include "content/modes/RunEndPanels.h"
#include "content/scenes/GameplayScene.h"
#include "content/scenes/RunPanelLayout.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/AnimationClip.h"
#include "engine/ui/AnimationPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/core/GameModesManager.h"
#include "game/core/Krel_DunewickProperties.h"
#include "game/modes/EndlessModeController.h"
#include "game/modes/Krel_UIDynamicScoreDisplayer.h"
#include "game/ui/UIAnimator.h"

namespace content {

namespace {

using engine::UiFactory;

constexpr int panelSortOrder = 20;  // above the gameplay screen and its crash wash
const glm::vec4 panelColor{0.05f, 0.07f, 0.12f, 0.92f};
const glm::vec4 gold{1.0f, 0.84f, 0.2f, 1.0f};
constexpr float popupSideOffset = 120.0f;     // canvas units either side of the rider
constexpr float offerEntranceDelay = 1.0f;    // real s from the crash to the offer's entrance
// Also the delay of the badge's pulse, so the two stay in step when this is changed.
constexpr float resultsEntranceTime = 0.45f;  // real s of the results panel's rise

// Labels take no raycasts, so they cannot block the buttons of the panel they lie on.
engine::Text& Label(engine::SceneObject& parent, std::string name, std::string_view text,
                    float size, glm::vec2 anchor, glm::vec2 box, glm::vec2 pos = {0, 0}) {
    engine::Text& t = UiFactory::CreateText(parent, std::move(name), text, size, anchor, box, pos);
    t.raycastTarget = false;
    return t;
}

// Centred across, its top edge just under the crash title's band.
engine::Image& Panel(engine::SceneObject& parent, std::string name, glm::vec2 size) {
    // The vertical place follows from the height alone: the offer is 420 high and the results 490,
    // so their centres differ while their top edges keep the same line.
    return UiFactory::CreateImage(parent, std::move(name), "rounded", panelColor, {0.5f, 0.5f},
                                  size, {0.0f, RunPanelLayout::PanelY(size.y)});
}

// The score at the top of the screen while riding.
void BuildOverlay(engine::SceneObject& canvas, game::EndlessModeController& c) {
    // The stretched overlay is only a holder; the score box inside it is anchored to the top edge
    // of the screen.
    engine::RectTransform& overlay = UiFactory::CreateRect(canvas, "endlessGameplayCanvas");
    overlay.Stretch();
    engine::Image& back = UiFactory::CreateImage(overlay.GetObject(), "highscoreBGGO", "rounded",
                                                 {0.0f, 0.0f, 0.0f, 0.45f}, {0.5f, 1.0f},
                                                 {260.0f, 90.0f}, {0.0f, -60.0f});
    back.raycastTarget = false;
    Label(back.GetObject(), "ScoreTitle", "SCORE", 22, {0.5f, 0.78f}, {240, 30});
    engine::Text& score =
        Label(back.GetObject(), "highscoreText", "0", 44, {0.5f, 0.36f}, {240, 54});
    score.SetBold(true);
    c.endlessGameplayCanvas = engine::Ref<engine::SceneObject>(overlay.GetObject());
    c.highscoreBGGO = engine::Ref<engine::SceneObject>(back.GetObject());
    c.highscoreText = engine::Ref<engine::Text>(score);
    overlay.GetObject().SetActive(false);
    // The holder and the box are switched off separately, so both have to be switched on before
    // the score shows.
    back.GetObject().SetActive(false);
}

// The offer pops into view a second after the crash, so that the player sees the bike go down;
// its countdown runs from the crash all the same.
void AddOfferEntrance(engine::SceneObject& panel) {
    auto& entrance = panel.AddComponent<game::UIAnimator>();
    entrance.isImage = false;
    entrance.ScaleXY = true;
    // OutBack goes a little past full size and then settles, which gives the pop.
    entrance.ScaleEase = engine::Ease::OutBack;
    // Added to the delay, this has the offer at full size about 1.35 s after the crash, with the
    // countdown already running.
    entrance.ScaleTime = 0.35f;
    entrance.delay = offerEntranceDelay;
}

void BuildReviveOffer(engine::SceneObject& canvas, game::EndlessModeController& c) {
    engine::Image& panel = Panel(canvas, "timeoutCanvas", {560.0f, 420.0f});
    engine::SceneObject& p = panel.GetObject();
    Label(p, "Title", "CONTINUE?", 48, {0.5f, 0.86f}, {520, 60}).SetBold(true);
    engine::Text& counter = Label(p, "timeoutCounterText", "10", 84, {0.5f, 0.62f}, {200, 100});
    counter.SetBold(true);
    counter.SetColor(gold);
    // The three heights all lie below the counter at 0.62. The helper receives the controller as
    // well, as it does for the career offer.
    RunEndPanels::AddOfferButtons(p, counter, {.yes = 0.36f, .video = 0.2f, .no = 0.06f}, c);
    AddOfferEntrance(p);
}

engine::Text& RewardLine(engine::SceneObject& panel, std::string name, std::string_view caption,
                         float y, float size = 26) {
    // Builds the caption's name while `name` still holds its text; the next line moves it away.
    Label(panel, name + "Caption", caption, size, {0.32f, y}, {300, 36});
    // The value is set two points larger than its caption: 28 beside 26 on the reward lines, 32
    // beside 30 on the total.
    engine::Text& value = Label(panel, std::move(name), "0", size + 2, {0.64f, y}, {200, 36});
    value.SetColor(gold);
    return value;
}

// The run's score and the best, with the badge for a beaten best beside it.
void ScoreLines(engine::SceneObject& p, game::EndlessModeController& c) {
    Label(p, "runScoreCaption", "SCORE", 30, {0.32f, 0.8f}, {300, 40});
    engine::Text& score = Label(p, "runScoreText", "0", 36, {0.64f, 0.8f}, {200, 40});
    score.SetBold(true);
    Label(p, "bestScoreCaption", "BEST", 26, {0.32f, 0.71f}, {300, 36});
    engine::Text& best = Label(p, "bestScoreText", "0", 28, {0.64f, 0.71f}, {200, 36});
    engine::Text& badge = Label(p, "newBestBadge", "NEW BEST!", 22, {0.86f, 0.71f}, {140, 34});
    badge.SetBold(true);
    badge.SetColor({0.45f, 1.0f, 0.4f, 1.0f});
    // The badge swells from 1 to 1.2 over and over. One swell takes 0.5 s and the repeat time is
    // 1.2 s, so a pulse is over before the next begins.
    auto& pulse = badge.GetObject().AddComponent<game::UIAnimator>();
    pulse.isImage = false;
    pulse.ScaleXY = pulse.PopingEffect = pulse.Repeating = true;
    pulse.StartScale = 1.0f;
    pulse.EndScale = 1.2f;
    pulse.ScaleEase = engine::Ease::OutQuad;
    pulse.ScaleTime = 0.5f;
    pulse.RepeatingTime = 1.2f;
    // Waits until the panel has finished rising, so the badge does not pulse while it is still
    // moving.
    pulse.delay = resultsEntranceTime;
    c.runScoreText = engine::Ref<engine::Text>(score);
    c.bestScoreText = engine::Ref<engine::Text>(best);
    c.newBestBadge = engine::Ref<engine::SceneObject>(badge.GetObject());
    // Off by default, since a run need not beat the best.
    badge.GetObject().SetActive(false);
}

// The results rise from below the screen into their place.
void AddResultsEntrance(engine::Image& panel) {
    auto& entrance = panel.GetObject().AddComponent<game::UIAnimator>();
    entrance.isImage = false;
    entrance.MoveInY = true;
    // A whole canvas height below the centre anchor. The screen's lower edge is only half a height
    // down, so the panel starts out of view as long as it is not taller than the canvas.
    entrance.StartY = -RunPanelLayout::canvasHeight;
    // Read from the panel rather than worked out again, so the rise ends wherever Panel has placed
    // it. The panel must therefore have its position before this runs.
    entrance.EndY = panel.Rect()->AnchoredPosition().y;
    // OutCubic starts fast and slows down towards the end, so the panel comes to rest softly.
    entrance.YEasy = engine::Ease::OutCubic;
    entrance.time = resultsEntranceTime;
}

void BuildResults(engine::SceneObject& canvas, game::EndlessModeController& c) {
    engine::Image& panel = Panel(canvas, "levelCompleteCanvas", {640.0f, 490.0f});
    engine::SceneObject& p = panel.GetObject();
    // The two titles share one place and both are left on here; the controller gets their objects,
    // so that one can be hidden before the panel is seen.
    engine::Text& victory =
        Label(p, "levelEndVictoryTitle", "RUN COMPLETE", 40, {0.5f, 0.915f}, {600, 50});
    engine::Text& timeout =
        Label(p, "levelEndTimeoutTitle", "RUN OVER", 40, {0.5f, 0.915f}, {600, 50});
    victory.SetBold(true);
    timeout.SetBold(true);
    c.levelEndVictoryTitle = engine::Ref<engine::SceneObject>(victory.GetObject());
    c.levelEndTimeoutTitle = engine::Ref<engine::SceneObject>(timeout.GetObject());
    ScoreLines(p, c);
    // The lines are 0.075 apart, 36.75 units on a panel 490 high, which just clears their boxes of
    // 36. Taller boxes or a smaller step would make them overlap.
    c.distanceRewardText =
        engine::Ref<engine::Text>(RewardLine(p, "distanceRewardText", "DISTANCE", 0.6f));
    c.speedingRewardText =
        engine::Ref<engine::Text>(RewardLine(p, "speedingRewardText", "HIGH SPEED", 0.525f));
    c.retrogradeRewardText =
        engine::Ref<engine::Text>(RewardLine(p, "retrogradeRewardText", "ONCOMING", 0.45f));
    c.overtakeRewardText =
        engine::Ref<engine::Text>(RewardLine(p, "overtakeRewardText", "NEAR MISSES", 0.375f));
    engine::Text& total = RewardLine(p, "totalRewardText", "COINS", 0.27f, 30);
    total.SetBold(true);
    c.totalRewardText = engine::Ref<engine::Text>(total);
    c.continueButton = engine::Ref<engine::Button>(
        UiFactory::CreateButton(p, "continueButton", "CONTINUE", {0.7f, 0.1f}, {240, 60}));
    c.homeButton = engine::Ref<engine::Button>(
        UiFactory::CreateButton(p, "homeButton", "HOME", {0.3f, 0.1f}, {240, 60}));
    c.levelCompleteCanvas = engine::Ref<engine::SceneObject>(p);
    // Switched off before the entrance is added, so the animator joins a panel that is not on the
    // screen.
    p.SetActive(false);
    AddResultsEntrance(panel);
}

// A quick swell as the label appears.
engine::AnimationClip PopupClip() {
    // Grows from 0.6 to 1.25 in 0.12 s, then eases back to normal size by 0.3 s.
    engine::AnimationClip clip("Popup");
    clip.AddTrack("", engine::AnimProperty::Scale,
                  {{0.0f, 0.6f, engine::KeyInterp::Smooth},
                   {0.12f, 1.25f, engine::KeyInterp::Smooth},
                   {0.3f, 1.0f}});
    return clip;
}

// Gives the score and the coin label the same look and the same clip, each with an AnimationPlayer
// of its own, so that one can play without the other.
engine::Text& PopupTemplate(engine::SceneObject& hud, std::string name) {
    // the centre point sits at the rider's shoulders on screen
    engine::Text& label = Label(hud, std::move(name), "+0", 40, {0.5f, 0.5f}, {220, 56});
    label.SetBold(true);
    label.shadow = true;
    label.SetColor(gold);
    label.GetObject().AddComponent<engine::AnimationPlayer>().AddClip(PopupClip());
    return label;
}

void AddPopups(engine::SceneObject& hud) {
    auto& displayer = hud.AddComponent<game::Krel_UIDynamicScoreDisplayer>();
    // beside the rider, clear of the bike's silhouette
    displayer.leftOffset = -popupSideOffset;
    // Mirrors the left offset, so the two sides lie at -120 and 120 from the centre.
    displayer.rightOffset = popupSideOffset;
    displayer.scoreText = engine::Ref<engine::Text>(PopupTemplate(hud, "scoreText"));
    engine::Text& coins = PopupTemplate(hud, "coinText");
    // A child of the coin label, so it swells and moves with it. It is anchored to the label's
    // left edge and shifted 14 further out, to leave room for the number.
    UiFactory::CreateImage(coins.GetObject(), "CoinIcon", "circle", gold, {0.0f, 0.5f}, {34, 34},
                           {-14, 0})
        .raycastTarget = false;
    displayer.coinText = engine::Ref<engine::Text>(coins);
    const game::Krel_DunewickProperties* props = game::Krel_DunewickProperties::Instance();
    // The properties may not exist, in which case the clip is looked up under the name
    // "near_miss".
    displayer.nearMissClip = GameClips::Find(props ? props->nearMissAudioClip : "near_miss");
}

}  // namespace

void EndlessModeScene::AddToGameplay(GameplaySceneParts& scene) {
    // Asks for the gameplay screen as well as the slot, because the popups are added to it.
    // Everything is checked first, so a failure leaves nothing half built.
    if (!scene.modes || !scene.hud || !scene.modes->endlessModeController) {
        engine::Log::Error("modes",
                           "The gameplay scene has no mode slots or screen yet; endless "
                           "mode is left out of it.");
        return;
    }
    AddPopups(scene.hud->GetObject());
    engine::SceneObject& slot = *scene.modes->endlessModeController;
    auto& controller = slot.AddComponent<game::EndlessModeController>();
    // Timings and rewards are set along with the controller, before any of the widgets are made.
    controller.timings = game::EndlessTimings::Get();
    controller.rewards = game::EndlessRewards::Get();
    engine::Canvas& canvas = UiFactory::CreateCanvas(*scene.world, "EndlessCanvas", panelSortOrder);
    BuildOverlay(canvas.GetObject(), controller);
    BuildReviveOffer(canvas.GetObject(), controller);
    BuildResults(canvas.GetObject(), controller);
}

}  // namespace content
