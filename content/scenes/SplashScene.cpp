#include "content/scenes/SplashScene.h"

#include "content/audio/SoundManagerSetup.h"
#include "content/scenes/GameplayOverlay.h"
#include "content/scenes/MenuScene.h"
#include "content/scenes/SurvivingServices.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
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
constexpr glm::vec4 kLine{0.92f, 0.93f, 0.96f, 1.0f};

}  // namespace

void SplashScene::Build(engine::World& world) {
    SoundManagerSetup::Build(world);
    engine::SceneObject& root = world.CreateObject("Splash");
    root.AddComponent<game::PrefsManager>();
    root.AddComponent<game::GameConstants>();
    SurvivingServices::Build(world);

    engine::Canvas& canvas = engine::UiFactory::CreateCanvas(world, "SplashCanvas");
    BuildTitleCard(canvas.GetObject());
    auto& splash = root.AddComponent<game::SplashController>();
    splash.privacyPolicyLink = engine::Services::Current().Settings().privacyPolicyLink;
    splash.PrivacyPolicyPanel =
        engine::Ref<engine::SceneObject>(BuildPrivacyPanel(canvas.GetObject(), splash));
    engine::SceneObject& loading = GameplayOverlay::BuildLoadingPanel(canvas.GetObject());
    loading.GetComponent<game::Pell_Loading>()->UpdateParemeters(MenuScene::buildIndex,
                                                                 loadingSpeed, loadingDelay);
    splash.LoadingPanel = engine::Ref<engine::SceneObject>(loading);
    // The ads manager starts the mediation SDK when it is part of the scene; without it the
    // splash starts the SDK itself, so that the privacy step still follows its start.
    engine::Services::Current().Mediation().Initialize();
}

void SplashScene::BuildTitleCard(engine::SceneObject& screen) {
    engine::Image& back = engine::UiFactory::CreateImage(screen, "TitleCard", "white", kNight);
    back.Rect()->Stretch(0.0f);
    engine::SceneObject& card = back.GetObject();
    // a lane line running into the distance under the title
    for (int i = 0; i < 5; ++i) {
        const float y = 60.0f + 52.0f * static_cast<float>(i);
        const float width = 26.0f - 4.0f * static_cast<float>(i);
        engine::UiFactory::CreateImage(card, "Dash", "white", kLine, {0.5f, 0.0f},
                                       {width, 30.0f - 4.0f * static_cast<float>(i)}, {0, y});
    }
    engine::UiFactory::CreateImage(card, "Stripe", "white", kAmber, {0.5f, 0.57f}, {560, 8});
    engine::Text& title =
        engine::UiFactory::CreateText(card, "Title", "LANESPLIT", 132, {0.5f, 0.67f}, {1100, 170});
    title.SetBold(true);
    engine::Text& tagline = engine::UiFactory::CreateText(
        card, "Tagline", "Thread the traffic. Keep it upright.", 34, {0.5f, 0.5f}, {900, 60});
    tagline.SetColor({0.75f, 0.78f, 0.86f, 1.0f});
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
    engine::Button& policy =
        engine::UiFactory::CreateButton(card.GetObject(), "PrivacyPolicyButton", "Privacy Policy",
                                        {0.5f, 0.0f}, {300, 70}, {-170, 66});
    policy.GetObject().GetComponent<engine::Image>()->SetColor({0.3f, 0.33f, 0.4f, 1.0f});
    engine::Button& accept = engine::UiFactory::CreateButton(
        card.GetObject(), "PolicyAcceptButton", "Accept", {0.5f, 0.0f}, {300, 70}, {170, 66});
    const engine::Ref<game::SplashController> ref(splash);
    policy.AddListener([ref] {
        if (ref) ref->OnPrivacyPolicyClicked();
    });
    accept.AddListener([ref] {
        if (ref) ref->OnPolicyAcceptPressedBtn();
    });
    panel.SetActive(false);
    return panel;
}

}  // namespace content
