/*
 * Creates the services that live through scene changes, all on one canvas object that the world is
 * told to keep. The ad managers get their ids from the service settings as they are built. The
 * no-internet panel is a child of the same root, while the component that watches the connection
 * sits on the root itself.
 */
#include "content/scenes/SurvivingServices.h"

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/ads/AdsManager.h"
#include "game/ads/GoogleAdMobController.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/CheckInternet.h"
#include "game/services/FirebaseCall.h"

namespace content {

void SurvivingServices::Build(engine::World& world) {
    // The analytics manager stands for the whole set: while one exists, a further call builds
    // nothing, so the services are not doubled.
    if (game::AnalyticsManager::Instance()) return;
    engine::Canvas& canvas = engine::UiFactory::CreateCanvas(world, "Services", sortOrder);
    engine::SceneObject& root = canvas.GetObject();
    // Everything below is attached to this root or made its child, which is why keeping the one
    // object is enough.
    world.KeepAcrossScenes(root);
    root.AddComponent<game::AnalyticsManager>();
    root.AddComponent<game::FirebaseCall>();
    BuildAds(root);
    BuildNoInternetPanel(root);
}

// The keys and ad unit ids come from the service settings; a banner unit the settings leave
// empty keeps the manager's placeholder, which means no banner.
void SurvivingServices::BuildAds(engine::SceneObject& root) {
    const engine::ServiceSettings& s = engine::Services::Current().Settings();
    auto& ads = root.AddComponent<game::AdsManager>();
    // Apart from the banner, ids are handed over as they are, even when empty.
    ads.MaxSdkKey = s.mediationSdkKey;
    ads.InterstitialAdUnitId = s.mediationInterstitial.adUnitId;
    ads.RewardedAdUnitId = s.mediationRewarded.adUnitId;
    ads.AppOpenAdUnitId = s.mediationAppOpen.adUnitId;
    if (!s.mediationBanner.adUnitId.empty()) ads.BannerAdUnitId = s.mediationBanner.adUnitId;
    auto& second = root.AddComponent<game::GoogleAdMobController>();
    second.bannerID = s.secondBanner.adUnitId;
    second.rectbannerID = s.secondRectBanner.adUnitId;
    second.interstitialID = s.secondInterstitial.adUnitId;
    second.rewardAdUnitId = s.secondRewarded.adUnitId;
    second.rewardInterstitialAdUnitId = s.secondRewardedInterstitial.adUnitId;
}

void SurvivingServices::BuildNoInternetPanel(engine::SceneObject& root) {
    engine::Image& dim = engine::UiFactory::CreateImage(root, "NoInternetPanel", "white",
                                                        {0.02f, 0.03f, 0.05f, 0.82f});
    dim.Rect()->Stretch(0.0f);
    engine::SceneObject& panel = dim.GetObject();
    engine::Image& card = engine::UiFactory::CreateImage(
        panel, "Card", "rounded", {0.13f, 0.15f, 0.2f, 1.0f}, {0.5f, 0.5f}, {640, 360});
    card.type = engine::ImageType::Sliced;
    engine::Text& title = engine::UiFactory::CreateText(card.GetObject(), "Title", "No Internet",
                                                        48, {0.5f, 1.0f}, {560, 70}, {0, -70});
    title.SetBold(true);
    // With centred pivots the rows clear each other on the 360-unit card: measured from its
    // centre, the title ends at 75, the message spans 65 to -45 and the button starts at -72.
    engine::UiFactory::CreateText(card.GetObject(), "Message",
                                  "Lanesplit needs a connection to go on. Check your network, "
                                  "then try again.",
                                  26, {0.5f, 0.5f}, {540, 110}, {0, 10});
    engine::Button& retry = engine::UiFactory::CreateButton(
        card.GetObject(), "RetryButton", "RETRY", {0.5f, 0.0f}, {260, 76}, {0, 70});
    // The watch is put on the root and not on the panel, so hiding the panel leaves the watch's
    // own object active.
    auto& watch = root.AddComponent<game::CheckInternet>();
    watch.PanelToShow = engine::Ref<engine::SceneObject>(panel);
    // The button's listener keeps a Ref and tests it, so a click does nothing once the watch is
    // gone.
    const engine::Ref<game::CheckInternet> ref(watch);
    retry.AddListener([ref] {
        if (ref) ref->Retry();
    });
    panel.SetActive(false);
}

}  // namespace content
