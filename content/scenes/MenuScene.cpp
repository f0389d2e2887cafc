/*
 * Builds the whole menu in one pass: one canvas carries the panels, one animation player on it
 * carries their show and hide clips, and the managers sit on separate world objects. The build
 * functions create widgets and write Refs to them straight into a manager's fields, so a manager
 * has to exist before its panel is built. The main menu's object stays switched off until its
 * fields are filled, and switching it on is the last step.
 */
#include "content/scenes/MenuScene.h"

#include <string>

#include "content/audio/SoundManagerSetup.h"
#include "content/menu/FreeCurrencyPanels.h"
#include "content/menu/GaragePanel.h"
#include "content/menu/MenuColours.h"
#include "content/menu/SettingsPanel.h"
#include "content/scenes/GameplayOverlay.h"
#include "content/scenes/GameplayScene.h"
#include "engine/core/World.h"
#include "engine/ui/AnimationPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/ads/BannerCaller.h"
#include "game/core/ModeEnum.h"
#include "game/core/Pell_Loading.h"
#include "game/ui/BikeSelectionManager.h"
#include "game/ui/MainMenuManager.h"
#include "game/ui/ModeSelectionManager.h"

namespace content {
namespace {

using namespace menu_colours;

using engine::AnimProperty;
using engine::KeyInterp;
using engine::UiFactory;

constexpr float kClipLength = 0.3f;  // s; shorter than the panels' switch delay

// `figureText` is the name of the text object, not what it shows; the figure itself starts as "00"
// and is reached through the Ref given to the mode manager.
struct ModeCard {
    const char* button;
    const char* outline;
    const char* title;
    const char* figureLabel;
    const char* figureText;
    float x;
};

// The order must follow game::ModeEnum, because BuildModeCard uses one number both as the index
// here and as the enum value. The cards are 340 wide and 400 apart, which leaves gaps of 60, and
// the outer edges at -570 and 570 stay inside the 1200 wide row.
constexpr ModeCard kModeCards[] = {
    {"PolicePursuitButton", "PoliceSelectionOutline", "POLICE PURSUIT", "ESCAPES", "EscapesText",
     -400},
    {"CareerButton", "CareerSelectionOutline", "CAREER", "LEVEL", "CareerLevelText", 0},
    {"EndlessButton", "EndlessSelectionOutline", "ENDLESS", "BEST", "HighscoreText", 400},
};

engine::Ref<engine::Button> Ref(engine::Button& button) {
    return engine::Ref<engine::Button>(button);
}

engine::Button& MakeButton(engine::SceneObject& parent, const char* name, const char* label,
                           glm::vec2 anchor, glm::vec2 size, glm::vec2 position, glm::vec4 tint) {
    engine::Button& button = UiFactory::CreateButton(parent, name, label, anchor, size, position);
    // The tint is set afterwards on the button's Image. The pointer is not checked, so this relies
    // on CreateButton putting an Image on the button's own object.
    button.GetObject().GetComponent<engine::Image>()->SetColor(tint);
    return button;
}

// An amber frame just outside the card: a child, so it grows with the card's highlight.
engine::SceneObject& BuildOutline(engine::SceneObject& card, const char* name) {
    engine::RectTransform& frame = UiFactory::CreateRect(card, name);
    // A negative inset pushes the frame 8 beyond the card on every side: a 340 x 320 card gets a
    // 356 x 336 frame. The edge lengths below are those two numbers written out, so a change of
    // card size has to be carried over to them.
    frame.Stretch(-8.0f);
    constexpr float kEdge = 6.0f;
    const struct {
        glm::vec2 anchor;
        glm::vec2 size;
    } edges[] = {{{0.5f, 1.0f}, {356, kEdge}},
                 {{0.5f, 0.0f}, {356, kEdge}},
                 {{0.0f, 0.5f}, {kEdge, 336}},
                 {{1.0f, 0.5f}, {kEdge, 336}}};
    for (const auto& e : edges)
        UiFactory::CreateImage(frame.GetObject(), "Edge", "white", kAmber, e.anchor, e.size);
    // Starts hidden; BuildModeCard passes it to the mode manager as that mode's selection outline.
    frame.GetObject().SetActive(false);
    return frame.GetObject();
}

// `name` must equal the panel name given to AddClips, since the tracks find their target by name.
// The CanvasGroup is there so that an Alpha track can fade the panel with its contents as one.
engine::SceneObject& MakePanel(engine::SceneObject& screen, const char* name) {
    engine::RectTransform& rect = UiFactory::CreateRect(screen, name);
    rect.Stretch(0.0f);
    rect.GetObject().AddComponent<engine::CanvasGroup>();
    return rect.GetObject();
}

}  // namespace

void MenuScene::Build(engine::World& world) {
    SoundManagerSetup::Build(world);
    engine::Canvas& canvas = UiFactory::CreateCanvas(world, "MenuCanvas");
    engine::SceneObject& screen = canvas.GetObject();
    engine::Image& backdrop = UiFactory::CreateImage(screen, "Backdrop", "white", kNight);
    backdrop.Rect()->Stretch(0.0f);

    // the managers live on an object that stays on, so that their waits outlast the panels
    engine::SceneObject& root = world.CreateObject("Menu");
    auto& modes = root.AddComponent<game::ModeSelectionManager>();
    // One player is shared by the mode, garage and main menu managers. It sits on the canvas
    // object and not on a panel, so switching a panel off does not switch off the player that
    // animates it.
    auto& player = screen.AddComponent<engine::AnimationPlayer>();
    AddClips(player, "MainMenuCanvas", "MainMenuCanvasShowAnim", "MainMenuCanvasHideAnim");
    AddClips(player, "ModeSelectionCanvas", "ModeSelectionCanvasShowAnim",
             "ModeSelectionCanvasHideAnim");
    modes.animationComponent = engine::Ref<engine::AnimationPlayer>(player);
    // BuildModeSelection fills the manager's button, outline and text fields as a side effect and
    // returns only the panel, so `modes` has to exist by now.
    modes.modeSelectionCanvas = engine::Ref<engine::SceneObject>(BuildModeSelection(screen, modes));
    game::BikeSelectionManager& garage =
        GaragePanel::Build(world, screen, backdrop.GetObject(), player);

    // the main menu comes last: creating it opens its first panel, which must be complete
    engine::SceneObject& menuObject = world.CreateObject("MainMenu");
    // Switched off before the component is added, so the manager does not start with empty Refs;
    // its start waits for SetActive(true) at the end.
    menuObject.SetActive(false);
    auto& menu = menuObject.AddComponent<game::MainMenuManager>();
    menu.animationComponent = engine::Ref<engine::AnimationPlayer>(player);
    menu.modeSelectionManager = engine::Ref<game::ModeSelectionManager>(modes);
    menu.bikeSelectionManager = engine::Ref<game::BikeSelectionManager>(garage);
    menu.mainMenuCanvas = engine::Ref<engine::SceneObject>(BuildMainMenu(screen, menu));
    BuildTopBar(screen, menu);
    // keys and controllers move through the menu's panels; Escape is the shared back button
    auto& focus = screen.AddComponent<engine::FocusScope>();
    // Both Refs are copied here, so BuildMainMenu and BuildTopBar must have run: copied earlier,
    // they would be empty and stay so in the scope.
    focus.backButton = menu.backButton;
    focus.firstSelected = menu.startBtton;
    SettingsPanel::AddToMenu(screen, menu);
    FreeCurrencyPanels::Build(screen, menu);
    engine::SceneObject& loading = GameplayOverlay::BuildLoadingPanel(screen);
    // The target is the gameplay scene's build index, taken from the constant so that the two
    // cannot drift apart. The component pointer is not checked: BuildLoadingPanel has to put
    // Pell_Loading on the very object it returns.
    loading.GetComponent<game::Pell_Loading>()->UpdateParemeters(GameplayScene::buildIndex,
                                                                 loadingSpeed, loadingDelay);
    menu.loadingPanel = engine::Ref<engine::SceneObject>(loading);
    // Anything the main menu needs must be assigned above this line.
    menuObject.SetActive(true);
}

// Adds a pair of clips for one panel. Each track has a key at time 0, so a clip sets its own start
// values: a panel hidden at scale 1.04 begins its next show at 0.94, not where the hide left it.
void MenuScene::AddClips(engine::AnimationPlayer& player, const char* panel, const char* show,
                         const char* hide) {
    engine::AnimationClip in(show);
    in.AddTrack(panel, AnimProperty::Alpha, {{0.0f, 0.0f, KeyInterp::Smooth}, {kClipLength, 1}});
    in.AddTrack(panel, AnimProperty::Scale,
                {{0.0f, 0.94f, KeyInterp::Smooth}, {kClipLength, 1.0f}});
    player.AddClip(std::move(in));
    // The hide clip fades out while growing to 1.04, so the panel carries on in the direction of
    // the show clip, which grew from 0.94 to 1, instead of playing it backwards.
    engine::AnimationClip out(hide);
    out.AddTrack(panel, AnimProperty::Alpha, {{0.0f, 1.0f, KeyInterp::Smooth}, {kClipLength, 0}});
    out.AddTrack(panel, AnimProperty::Scale,
                 {{0.0f, 1.0f, KeyInterp::Smooth}, {kClipLength, 1.04f}});
    player.AddClip(std::move(out));
}

void MenuScene::BuildTopBar(engine::SceneObject& screen, game::MainMenuManager& menu) {
    // The bar is 84 high and set 42 below the top anchor, half its height, so a rect placed by its
    // centre lies flush with the screen's top edge.
    engine::Image& bar = UiFactory::CreateImage(screen, "TopBar", "white", {0, 0, 0, 0.35f},
                                                {0.5f, 1.0f}, {1280, 84}, {0, -42});
    engine::SceneObject& top = bar.GetObject();
    // Builds icon, amount and plus button around `x`, measured from the bar's right edge. For the
    // coins, x = -330 puts them at -480, -390 and -310; for the diamonds, x = -80 puts them at
    // -230, -140 and -60, the same group moved 250 to the right.
    auto counter = [&](const char* name, const char* plus, glm::vec4 tint, float x) {
        UiFactory::CreateImage(top, std::string(name) + "Icon", "rounded", tint, {1.0f, 0.5f},
                               {34, 34}, {x - 150, 0});
        engine::Text& text =
            UiFactory::CreateText(top, name, "0", 32, {1.0f, 0.5f}, {150, 50}, {x - 60, 0});
        text.SetBold(true);
        // The text comes first and the button second; the structured bindings below depend on that
        // order.
        return std::make_pair(
            engine::Ref<engine::Text>(text),
            Ref(MakeButton(top, plus, "+", {1.0f, 0.5f}, {46, 46}, {x + 20, 0}, kMuted)));
    };
    auto [coins, coinsPlus] = counter("CoinsText", "CoinsAddButton", kAmber, -330);
    auto [diamonds, diamondsPlus] =
        counter("DiamondsText", "DiamondsAddButton", {0.35f, 0.8f, 1.0f, 1.0f}, -80);
    menu.topBarNumOfCoinsText = coins;
    menu.coinsAddButton = coinsPlus;
    menu.topBarNumOfDiamondsText = diamonds;
    menu.diamondsAddButton = diamondsPlus;
    engine::Text& level =
        UiFactory::CreateText(top, "PlayerLevelText", "LEVEL 01", 32, {0.5f, 0.5f}, {300, 50});
    level.SetBold(true);
    menu.playerLevelNumText = engine::Ref<engine::Text>(level);
    menu.backButton = Ref(
        MakeButton(top, "BackButton", "\u25C0 BACK", {0.0f, 0.5f}, {180, 56}, {110, 0}, kMuted));
}

// Writes the panel's buttons into `menu` and returns the panel, which is left switched on, unlike
// the mode selection.
engine::SceneObject& MenuScene::BuildMainMenu(engine::SceneObject& screen,
                                              game::MainMenuManager& menu) {
    engine::SceneObject& panel = MakePanel(screen, "MainMenuCanvas");
    UiFactory::CreateImage(panel, "Stripe", "white", kAmber, {0.5f, 0.66f}, {520, 8});
    engine::Text& title =
        UiFactory::CreateText(panel, "Title", "LANESPLIT", 120, {0.5f, 0.76f}, {1100, 150});
    title.SetBold(true);
    const glm::vec2 centre{0.5f, 0.4f};
    // Start and Garage share one anchor and are kept apart by their offsets: Start, 96 high at 40,
    // covers -8 to 88, and Garage, 76 high at -70, covers -108 to -32, which leaves a gap of 24.
    // Changing a height means moving the offsets too.
    menu.startBtton =
        Ref(MakeButton(panel, "StartButton", "START", centre, {380, 96}, {0, 40}, kAmber));
    menu.garageButton =
        Ref(MakeButton(panel, "GarageButton", "GARAGE", centre, {380, 76}, {0, -70}, kCard));
    menu.settingsButton = Ref(
        MakeButton(panel, "SettingsButton", "SETTINGS", {0.0f, 0.0f}, {220, 64}, {140, 60}, kCard));
    menu.dailyRewardButton = Ref(MakeButton(panel, "DailyRewardButton", "DAILY REWARD",
                                            {1.0f, 0.0f}, {260, 64}, {-160, 60}, kCard));
    menu.removeAdsButton = Ref(MakeButton(panel, "RemoveAdsButton", "NO ADS", {1.0f, 0.0f},
                                          {260, 64}, {-160, 140}, kCard));
    panel.AddComponent<game::BannerCaller>();  // the banner comes with the main menu and stays
    return panel;
}

engine::SceneObject& MenuScene::BuildModeSelection(engine::SceneObject& screen,
                                                   game::ModeSelectionManager& modes) {
    engine::SceneObject& panel = MakePanel(screen, "ModeSelectionCanvas");
    engine::Text& title =
        UiFactory::CreateText(panel, "Title", "CHOOSE A MODE", 56, {0.5f, 0.8f}, {900, 80});
    title.SetBold(true);
    // The row draws nothing itself; it gives the cards a common centre from which their x offsets
    // count.
    engine::RectTransform& row = UiFactory::CreateRect(panel, "Modes", {0.5f, 0.5f}, {1200, 340});
    // The count matches the rows of kModeCards; a new mode needs a row there, a higher count here
    // and its own case in BuildModeCard.
    for (int mode = 0; mode < 3; ++mode) BuildModeCard(row.GetObject(), modes, mode);
    // The two buttons differ in width, so their offsets do too: Start covers 0 to 340 and Upgrade
    // -340 to -40. The pair is therefore centred as a whole, with a gap of 40.
    modes.startButton = Ref(
        MakeButton(panel, "ModeStartButton", "START", {0.5f, 0.0f}, {340, 90}, {170, 90}, kAmber));
    modes.upgradeButton = Ref(
        MakeButton(panel, "UpgradeButton", "UPGRADE", {0.5f, 0.0f}, {300, 80}, {-190, 90}, kCard));
    panel.SetActive(false);
    return panel;
}

void MenuScene::BuildModeCard(engine::SceneObject& row, game::ModeSelectionManager& modes,
                              int mode) {
    // There is no range check, so `mode` must be a valid index into kModeCards.
    const ModeCard& c = kModeCards[mode];
    // The button's own label stays empty because the card's title, caption and figure are separate
    // child texts.
    engine::Button& button =
        MakeButton(row, c.button, "", {0.5f, 0.5f}, {340, 320}, {c.x, 0}, kCard);
    engine::SceneObject& card = button.GetObject();
    engine::SceneObject& outline = BuildOutline(card, c.outline);
    engine::Text& title =
        UiFactory::CreateText(card, "Title", c.title, 36, {0.5f, 1.0f}, {320, 60}, {0, -50});
    title.SetBold(true);
    engine::Text& caption =
        UiFactory::CreateText(card, "Caption", c.figureLabel, 26, {0.5f, 0.5f}, {300, 40}, {0, 10});
    caption.SetColor(kSoft);
    engine::Text& figure =
        UiFactory::CreateText(card, c.figureText, "00", 64, {0.5f, 0.5f}, {300, 90}, {0, -60});
    figure.SetBold(true);
    const engine::Ref<engine::Text> figureRef(figure);
    const engine::Ref<engine::SceneObject> outlineRef(outline);
    // The cards are built alike; the switch only decides which fields of the manager receive the
    // button, outline and figure. Endless is the default branch, so any value that is neither
    // police pursuit nor career would overwrite the endless fields.
    switch (static_cast<game::ModeEnum>(mode)) {
        case game::ModeEnum::policePursuit:
            modes.policePursuitButton = Ref(button);
            modes.policeSelectionOutline = outlineRef;
            modes.escacpeTimesText = figureRef;
            break;
        case game::ModeEnum::career:
            modes.careerButton = Ref(button);
            modes.careerSelectionOutline = outlineRef;
            modes.playerLevelText = figureRef;
            break;
        default: {
            modes.endlessButton = Ref(button);
            modes.endlessSelectionOutline = outlineRef;
            modes.highscoreText = figureRef;
            // The cover has the card's full 340 x 320 size and is created after the title, caption
            // and figure, as a later sibling that lies over them.
            engine::Image& lock =
                UiFactory::CreateImage(card, "EndlessButtonLock", "rounded",
                                       {0.02f, 0.02f, 0.04f, 0.9f}, {0.5f, 0.5f}, {340, 320});
            // Sliced drawing keeps the rounded corners at their own size instead of stretching
            // them with the image.
            lock.type = engine::ImageType::Sliced;
            engine::Text& locked = UiFactory::CreateText(lock.GetObject(), "LockText", "LOCKED", 40,
                                                         {0.5f, 0.5f}, {320, 60}, {0, 20});
            locked.SetBold(true);
            // The level in this hint is fixed text; nothing here ties it to the condition that
            // unlocks the mode, so the two have to be changed together.
            UiFactory::CreateText(lock.GetObject(), "LockHint", "Reach career level 10", 26,
                                  {0.5f, 0.5f}, {320, 50}, {0, -36})
                .SetColor(kSoft);
            // The cover is left switched on, so the endless card looks locked until something
            // switches it off through this Ref.
            modes.endlessButtonLock = engine::Ref<engine::SceneObject>(lock.GetObject());
        }
    }
}

}  // namespace content
