/*
 * Builds the splash scene: the sounds, the preferences and the lasting services first, then one
 * canvas with the title card, the privacy panel and the loading panel. The splash controller joins
 * them, as it holds handles to both panels and receives the clicks of the privacy buttons. The
 * loading panel is the one gameplay uses, rearranged here by object name so that its bar fits
 * under the card.
 */
#include "content/scenes/SplashScene.h"

#include "content/audio/SoundManagerSetup.h"
#include "content/scenes/GameLogo.h"
#include "content/scenes/GameplayOverlay.h"
#include "content/scenes/MenuScene.h"
#include "content/scenes/SurvivingServices.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/core/GameConstants.h"
#include "game/core/Pell_Loading.h"
#include "game/core/PrefsManager.h"
#include "game/services/SplashController.h"

namespace content {
namespace {

constexpr glm::vec4 kNight{0.04f, 0.05f, 0.09f, 1.0f};
constexpr glm::vec4 kAmber{1.0f, 0.62f, 0.1f, 1.0f};

}  // namespace

void SplashScene::Build(engine::World& world) {
    SoundManagerSetup::Build(world);
    engine::SceneObject& root = world.CreateObject("Splash");
    root.AddComponent<game::PrefsManager>();
    root.AddComponent<game::GameConstants>();
    SurvivingServices::Build(world);

    engine::Canvas& canvas = engine::UiFactory::CreateCanvas(world, "SplashCanvas");
    BuildTitleCard(canvas.GetObject());
    // The controller is added before the privacy panel is built, because the listeners on that
    // panel's buttons need it to refer to.
    auto& splash = root.AddComponent<game::SplashController>();
    splash.privacyPolicyLink = engine::Services::Current().Settings().privacyPolicyLink;
    splash.PrivacyPolicyPanel =
        engine::Ref<engine::SceneObject>(BuildPrivacyPanel(canvas.GetObject(), splash));
    engine::SceneObject& loading = GameplayOverlay::BuildLoadingPanel(canvas.GetObject());
    LayLoadingOverCard(loading);
    // The result of GetComponent is used unchecked, so BuildLoadingPanel has to put the
    // Pell_Loading on the very object it returns, not on a child.
    loading.GetComponent<game::Pell_Loading>()->UpdateParemeters(MenuScene::buildIndex,
                                                                 loadingSpeed, loadingDelay);
    splash.LoadingPanel = engine::Ref<engine::SceneObject>(loading);
}

void SplashScene::BuildTitleCard(engine::SceneObject& screen) {
    engine::Image& back = engine::UiFactory::CreateImage(screen, "TitleCard", "white", kNight);
    back.Rect()->Stretch(0.0f);
    engine::SceneObject& card = back.GetObject();
    // Shown larger than its pixels (at the layout's own resolution and above), so it needs no
    // mipmaps: the first frame's shaders are built for one kind of sampling fewer.
    if (!engine::Sprites::Find(logoSprite))
        engine::Sprites::Register(logoSprite, logoPixels, logoPixels,
                                  GameLogo::Render(logoPixels, logoSamples), 0, false);
    // The card's rows are placed by anchor height: logo 0.7, title 0.43, stripe 0.33, tagline
    // 0.265. The loading bar goes to 0.15, so moving a row lower than the tagline can run into it.
    engine::UiFactory::CreateImage(card, "Logo", logoSprite, glm::vec4(1.0f), {0.5f, 0.7f},
                                   {230, 230});
    engine::Text& title =
        engine::UiFactory::CreateText(card, "Title", "Lanesplit", 120, {0.5f, 0.43f}, {1000, 150});
    title.SetBold(true);
    engine::UiFactory::CreateImage(card, "Stripe", "white", kAmber, {0.5f, 0.33f}, {520, 8});
    engine::Text& tagline = engine::UiFactory::CreateText(
        card, "Tagline", "Thread the traffic. Keep it upright.", 34, {0.5f, 0.265f}, {900, 60});
    tagline.SetColor({0.75f, 0.78f, 0.86f, 1.0f});
}

// The splash's loading bar runs under the title card instead of hiding it behind a panel of its
// own: the player's first second of the game shows its name.
void SplashScene::LayLoadingOverCard(engine::SceneObject& loading) {
    // Only the panel's own backdrop turns transparent; the bar and the percentage are separate
    // objects and keep their colours.
    if (auto* back = loading.GetComponent<engine::Image>()) back->SetColor({0, 0, 0, 0});
    const struct {
        // These names must match the objects GameplayOverlay creates: a name that is not found is
        // passed over silently and that piece stays where it was. The bar's back and fill share
        // one height so that they stay aligned.
        const char* name;
        float y;
    } places[] = {{"BarBack", 0.15f}, {"BarFill", 0.15f}, {"Percentage", 0.08f}};
    for (engine::RectTransform* rect : loading.GetComponentsInChildren<engine::RectTransform>()) {
        engine::SceneObject& o = rect->GetObject();
        // The search covers the loading panel's own subtree, so the title card's object, also
        // named "Title", is not touched.
        if (o.Name() == "Title") o.SetActive(false);
        for (const auto& p : places)
            if (o.Name() == p.name) rect->SetAnchor({0.5f, p.y});
    }
}

engine::SceneObject& SplashScene::BuildPrivacyPanel(engine::SceneObject& screen,
                                                    game::SplashController& splash) {
    engine::Image& dim =
        engine::UiFactory::CreateImage(screen, "PrivacyPolicyPanel", "white", {0, 0, 0, 0.6f});
    dim.Rect()->Stretch(0.0f);
    engine::SceneObject& panel = dim.GetObject();
    engine::Image& card = engine::UiFactory::CreateImage(
        panel, "Card", "rounded", {0.13f, 0.15f, 0.2f, 1.0f}, {0.5f, 0.42f}, {780, 380});
    card.type = engine::ImageType::Sliced;
    engine::Text& title = engine::UiFactory::CreateText(card.GetObject(), "Title", "Privacy Policy",
                                                        44, {0.5f, 1.0f}, {700, 64}, {0, -58});
    title.SetBold(true);
    engine::UiFactory::CreateText(card.GetObject(), "Message",
                                  "Lanesplit shows ads and counts how the game is played, to "
                                  "keep it free and make it better. By playing you accept our "
                                  "privacy policy.",
                                  26, {0.5f, 0.5f}, {680, 130}, {0, 16});
    // With centred pivots the two 300-unit buttons at -170 and 170 span -320 to -20 and 20 to 320:
    // a gap of 40 between them and 70 to each side of the 780-unit card.
    engine::Button& policy =
        engine::UiFactory::CreateButton(card.GetObject(), "PrivacyPolicyButton", "Privacy Policy",
                                        {0.5f, 0.0f}, {300, 70}, {-170, 66});
    policy.GetObject().GetComponent<engine::Image>()->SetColor({0.3f, 0.33f, 0.4f, 1.0f});
    engine::Button& accept = engine::UiFactory::CreateButton(
        card.GetObject(), "PolicyAcceptButton", "Accept", {0.5f, 0.0f}, {300, 70}, {170, 66});
    // The listeners hold a Ref and test it at each click, so a click that comes after the
    // controller is gone does nothing.
    const engine::Ref<game::SplashController> ref(splash);
    policy.AddListener([ref] {
        if (ref) ref->OnPrivacyPolicyClicked();
    });
    accept.AddListener([ref] {
        if (ref) ref->OnPolicyAcceptPressedBtn();
    });
    // The panel starts hidden; the controller reaches it through the PrivacyPolicyPanel handle
    // that Build fills from the returned reference.
    panel.SetActive(false);
    return panel;
}

}  // namespace content
