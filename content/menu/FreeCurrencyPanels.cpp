/*
 * Builds two hidden pop-ups and wires each to its own manager. Build puts both managers on one
 * holder, gives them the top bar's open buttons, then calls BuildPanel once for each. BuildPanel
 * looks up the wording and tint in a table, makes the dimmed canvas, card, buttons, effect and
 * clips, and stores references to them in the manager. The menu's buttons and count texts must be
 * set before Build runs, because their references are taken here.
 */
#include "content/menu/FreeCurrencyPanels.h"

#include <string>

#include "content/menu/MenuColours.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/AnimationPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiParticleEmitter.h"
#include "game/ui/CoinsRewardManager.h"
#include "game/ui/DiamondsRewardManager.h"
#include "game/ui/MainMenuManager.h"

namespace content {
namespace {

using namespace menu_colours;

using engine::AnimProperty;
using engine::KeyInterp;
using engine::UiFactory;

constexpr float kClipLength = 0.3f;  // s; within the panel's hide wait

// The prefix starts the names of the canvas, the buttons and the effect, as in
// "CoinsGetNowButton", so code that finds objects by name depends on it.
struct Offer {
    const char* prefix;  // of the object names
    const char* title;
    const char* line;
    glm::vec4 tint;
};

// BuildPanel picks by position: coins must stay at 0 and diamonds at 1.
constexpr Offer kOffers[] = {
    {"Coins", "FREE COINS", "Watch a short video and get 5000 coins.", kAmber},
    {"Diamonds", "FREE DIAMOND", "Watch a short video and get a diamond.", kIce},
};

// The "Card" tracks find their target by the name BuildPanel gives the card, so the two must
// change together. Showing fades in while the card grows from 0.85 to 1; hiding fades out while it
// shrinks to 0.9.
void AddClips(engine::AnimationPlayer& player, const std::string& show, const std::string& hide) {
    engine::AnimationClip in(show);
    in.AddTrack("", AnimProperty::Alpha, {{0.0f, 0.0f, KeyInterp::Smooth}, {kClipLength, 1.0f}});
    in.AddTrack("Card", AnimProperty::Scale, {{0.0f, 0.85f, KeyInterp::Smooth}, {kClipLength, 1}});
    player.AddClip(std::move(in));
    engine::AnimationClip out(hide);
    out.AddTrack("", AnimProperty::Alpha, {{0.0f, 1.0f, KeyInterp::Smooth}, {kClipLength, 0.0f}});
    out.AddTrack("Card", AnimProperty::Scale,
                 {{0.0f, 1.0f, KeyInterp::Smooth}, {kClipLength, 0.9f}});
    player.AddClip(std::move(out));
}

engine::Button& MakeButton(engine::SceneObject& parent, const std::string& name, const char* label,
                           glm::vec2 size, glm::vec2 position, glm::vec4 tint) {
    engine::Button& button =
        UiFactory::CreateButton(parent, name, label, {0.5f, 0.5f}, size, position);
    // Relies on CreateButton putting an Image on the button's own object; the result is not
    // checked for null.
    button.GetObject().GetComponent<engine::Image>()->SetColor(tint);
    return button;
}

// A glow behind the count and, as its second child, the burst that flies to the count.
engine::SceneObject& BuildCoinAttract(engine::SceneObject& panel, const Offer& offer,
                                      const engine::Ref<engine::Text>& label) {
    engine::RectTransform& effect =
        UiFactory::CreateRect(panel, std::string(offer.prefix) + "Attract", {0.5f, 0.5f});
    engine::Image& glow = UiFactory::CreateImage(effect.GetObject(), "Glow", "circle",
                                                 {offer.tint.x, offer.tint.y, offer.tint.z, 0.3f},
                                                 {0.5f, 0.5f}, {260, 260});
    // The glow reaches 130 px below the centre and so overlaps the get-now button, whose top edge
    // is at -110 + 42 = -68. It must let clicks through.
    glow.raycastTarget = false;
    engine::RectTransform& burst = UiFactory::CreateRect(effect.GetObject(), "Burst");
    auto& emitter = burst.GetObject().AddComponent<engine::UiParticleEmitter>();
    emitter.color = offer.tint;
    emitter.burstCount = 16;
    // With no count text there is nothing to fly to, and the emitter's target stays as it was.
    if (label) emitter.target = engine::Ref<engine::RectTransform>(label->Rect());
    effect.GetObject().SetActive(false);
    return effect.GetObject();
}

}  // namespace

void FreeCurrencyPanels::Build(engine::SceneObject& screen, game::MainMenuManager& menu) {
    // the managers stay on while their panels come and go, so a late reward still lands
    engine::SceneObject& holder = UiFactory::CreateRect(screen, "FreeCurrency").GetObject();
    auto& coins = holder.AddComponent<game::CoinsRewardManager>();
    auto& diamonds = holder.AddComponent<game::DiamondsRewardManager>();
    // The casts to the shared base give the list a single element type.
    for (game::FreeCurrencyPanel* manager : {static_cast<game::FreeCurrencyPanel*>(&coins),
                                             static_cast<game::FreeCurrencyPanel*>(&diamonds)}) {
        // Each manager receives both open buttons, not just the one for its own currency.
        manager->openFreeCoinsPanelButton = menu.coinsAddButton;
        manager->openFreeDiamondsPanelButton = menu.diamondsAddButton;
    }
    // The flag must agree with the manager's real type, because BuildPanel downcasts by it without
    // a check.
    BuildPanel(screen, menu, coins, false);
    BuildPanel(screen, menu, diamonds, true);
}

void FreeCurrencyPanels::BuildPanel(engine::SceneObject& screen, game::MainMenuManager& menu,
                                    game::FreeCurrencyPanel& manager, bool diamonds) {
    const Offer& offer = kOffers[diamonds ? 1 : 0];
    const std::string prefix = offer.prefix;
    // The dim picture is also the root of the pop-up: card and effect are its children, so
    // switching this one object off hides them all.
    engine::Image& dim =
        UiFactory::CreateImage(screen, prefix + "RewardCanvas", "white", {0.0f, 0.0f, 0.0f, 0.6f});
    dim.Rect()->Stretch(0.0f);
    engine::SceneObject& panel = dim.GetObject();
    panel.AddComponent<engine::CanvasGroup>();
    engine::Image& card =
        UiFactory::CreateImage(panel, "Card", "rounded", kCard, {0.5f, 0.5f}, {640, 400});
    card.type = engine::ImageType::Sliced;
    engine::SceneObject& body = card.GetObject();
    // Anchored to the card's top edge; moving down by half its 10 px height keeps it inside the
    // card.
    UiFactory::CreateImage(body, "Stripe", "white", offer.tint, {0.5f, 1.0f}, {640, 10}, {0, -5});
    engine::Text& title =
        UiFactory::CreateText(body, "Title", offer.title, 52, {0.5f, 1.0f}, {560, 70}, {0, -70});
    title.SetBold(true);
    title.SetColor(offer.tint);
    UiFactory::CreateText(body, "Offer", offer.line, 28, {0.5f, 0.5f}, {560, 80}, {0, 20});
    manager.getNowButton = engine::Ref<engine::Button>(MakeButton(
        body, prefix + "GetNowButton", "\u25B6  GET NOW", {320, 84}, {0, -110}, offer.tint));
    // Its far corner comes to (312, 192) on a card whose corner is at (320, 200), leaving 8 px on
    // both sides.
    manager.closeButton = engine::Ref<engine::Button>(
        MakeButton(body, prefix + "CloseButton", "\u2715", {64, 64}, {280, 160}, kMuted));
    const engine::Ref<engine::Text> label =
        diamonds ? menu.topBarNumOfDiamondsText : menu.topBarNumOfCoinsText;
    // A child of the panel rather than of the card, so the card's scale tracks do not resize the
    // effect.
    manager.coinAttractGO = engine::Ref<engine::SceneObject>(BuildCoinAttract(panel, offer, label));
    auto& player = panel.AddComponent<engine::AnimationPlayer>();
    // The clips take their names from the manager, so what it asks to play and what exists here
    // cannot drift apart.
    AddClips(player, manager.showAnimName, manager.hideAnimName);
    manager.animationComponent = engine::Ref<engine::AnimationPlayer>(player);
    // The canvas reference is a separate field in each derived manager, hence the downcast.
    if (diamonds)
        static_cast<game::DiamondsRewardManager&>(manager).diamondsRewardCanvas =
            engine::Ref<engine::SceneObject>(panel);
    else
        static_cast<game::CoinsRewardManager&>(manager).coinsRewardCanvas =
            engine::Ref<engine::SceneObject>(panel);
    // Switched off last, once everything is built and wired.
    panel.SetActive(false);
}

}  // namespace content
