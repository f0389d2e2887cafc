/*
 * Puts a made-up full-screen advert over the world and runs it from Show to Close. Show stores the
 * content and callbacks before Build, which reads the kind to choose the picture and the controls,
 * and then reports the app as covered. OnFrame adds up unscaled time until a rewarded ad is earned
 * or another kind may be closed. Close and OnDestroy share the covering flag, so whichever comes
 * first lifts the cover and the other leaves it alone.
 */
#include "engine/services/AdOverlay.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/ApplicationFocus.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace engine {
namespace {

constexpr glm::vec4 kBackdrop{0.03f, 0.03f, 0.05f, 0.88f};
// the row of the label, the timer and the buttons: below a banner in the top corner
constexpr float kRowY = -78.0f;
constexpr glm::vec4 kInk{0.1f, 0.11f, 0.16f, 1.0f};
constexpr glm::vec4 kPale{0.93f, 0.94f, 0.97f, 1.0f};
constexpr glm::vec4 kBar{0.2f, 0.22f, 0.3f, 1.0f};

// What each kind of ad advertises: made-up products, so that the picture reads as an advert.
struct Advert {
    const char* headline;
    const char* line;
    const char* action;
    glm::vec4 colour;
};

Advert AdvertFor(AdOverlayKind kind) {
    switch (kind) {
        case AdOverlayKind::Rewarded:
            return {"HARBOUR CITY",
                    "Build the city that never sleeps. Free to play.",
                    "INSTALL",
                    {0.12f, 0.45f, 0.78f, 1.0f}};
        case AdOverlayKind::AppOpen:
            return {"MORNING BREW",
                    "Your coffee, ready when you arrive.",
                    "ORDER AHEAD",
                    {0.55f, 0.32f, 0.16f, 1.0f}};
        case AdOverlayKind::Interstitial:
            // Interstitials take the advert after the switch, as would a value outside the enum.
            break;
    }
    return {"GRIPLINE TYRES",
            "Wet roads. Dry confidence.",
            "FIND A DEALER",
            {0.78f, 0.22f, 0.18f, 1.0f}};
}

}  // namespace

AdOverlay& AdOverlay::Show(World& world, const AdOverlayContent& content, Callbacks callbacks) {
    Canvas& canvas = UiFactory::CreateCanvas(world, "AdOverlay", sortOrder);
    world.KeepAcrossScenes(canvas.GetObject());
    auto& overlay = canvas.GetObject().AddComponent<AdOverlay>();
    overlay.content = content;
    overlay.callbacks = std::move(callbacks);
    overlay.Build();
    // While this is set, Close or OnDestroy still owes the matching SetCoveredByAd(false).
    overlay.covering = true;
    ApplicationFocus::SetCoveredByAd(true);
    return overlay;
}

void AdOverlay::Build() {
    SceneObject& root = GetObject();
    UiFactory::CreateImage(root, "AdBackdrop", "white", kBackdrop).Rect()->Stretch(0.0f);
    const Advert advert = AdvertFor(content.kind);
    Image& card = UiFactory::CreateImage(root, "AdCard", "rounded", advert.colour, {0.5f, 0.5f},
                                         {960, 520}, {0, -40});
    card.type = ImageType::Sliced;
    SceneObject& body = card.GetObject();
    Text& headline =
        UiFactory::CreateText(body, "AdHeadline", advert.headline, 88, {0.5f, 0.62f}, {900, 120});
    headline.SetBold(true);
    UiFactory::CreateText(body, "AdLine", advert.line, 34, {0.5f, 0.45f}, {880, 60});
    Image& action =
        UiFactory::CreateImage(body, "AdAction", "rounded", kPale, {0.5f, 0.22f}, {380, 84});
    action.type = ImageType::Sliced;
    // The action is a picture and not a button, so it takes no pointer hits.
    action.raycastTarget = false;
    Text& actionText = UiFactory::CreateText(action.GetObject(), "Text", advert.action, 34);
    actionText.SetBold(true);
    actionText.SetColor(kInk);
    Text& label = UiFactory::CreateText(root, "AdLabel", "Ad \u00B7 " + content.servedBy, 24,
                                        {0.0f, 1.0f}, {520, 40}, {290, kRowY});
    label.SetColor({0.7f, 0.72f, 0.78f, 1.0f});
    // Must come before the focus scope is filled in, as it creates closeButton and, for rewarded
    // ads, skipButton.
    BuildTimerRow();
    // Keys and controllers reach the ad's own buttons, and no button of the game under it.
    auto& focus = root.AddComponent<FocusScope>();
    focus.firstSelected = closeButton;
    // On a rewarded ad, back means skip until the reward is earned; ShowClose then points it at
    // the close button.
    focus.backButton = skipButton ? skipButton : closeButton;
}

void AdOverlay::BuildTimerRow() {
    SceneObject& root = GetObject();
    Text& timer =
        UiFactory::CreateText(root, "AdTimer", "", 28, {1.0f, 1.0f}, {280, 44}, {-310, kRowY});
    timerText = Ref<Text>(timer);
    Button& close = UiFactory::CreateButton(root, "AdCloseButton", "\u2715", {1.0f, 1.0f}, {64, 64},
                                            {-50, kRowY});
    close.GetObject().GetComponent<Image>()->SetColor(kBar);
    closeButton = Ref<Button>(close);
    // The listeners hold a Ref and test it, so a click that arrives after the overlay is gone does
    // nothing.
    const Ref<AdOverlay> self(*this);
    close.AddListener([self] {
        if (self) self->Close();
    });
    // App-open ads can be closed from the start; the other kinds get this button from ShowClose.
    close.GetObject().SetActive(content.kind == AdOverlayKind::AppOpen);
    // For the other kinds skipButton and progress stay empty, which is why their users test them
    // first.
    if (content.kind != AdOverlayKind::Rewarded) return;
    Button& skip = UiFactory::CreateButton(root, "AdSkipButton", "SKIP", {1.0f, 1.0f}, {140, 56},
                                           {-90, kRowY});
    skip.GetObject().GetComponent<Image>()->SetColor(kBar);
    skipButton = Ref<Button>(skip);
    skip.AddListener([self] {
        if (self) self->Close();
    });
    Image& track = UiFactory::CreateImage(root, "AdProgressTrack", "white", kBar, {0.5f, 0.0f},
                                          {960, 12}, {0, 40});
    Image& fill = UiFactory::CreateImage(track.GetObject(), "AdProgress", "white", kPale);
    fill.Rect()->Stretch(0.0f);
    fill.type = ImageType::Filled;
    fill.SetFillAmount(0.0f);
    progress = Ref<Image>(fill);
}

void AdOverlay::OnFrame() {
    if (closed) return;
    // Unscaled time keeps the countdown going while the game's own time is slowed or stopped.
    elapsed += Time::UnscaledDeltaTime();
    if (content.kind == AdOverlayKind::Rewarded) {
        // A negative length counts as 0: the bar is then full without a division by zero, and the
        // reward is earned on the first frame.
        const float length = std::max(content.rewardedSeconds, 0.0f);
        if (progress) progress->SetFillAmount(length > 0 ? std::min(elapsed / length, 1.0f) : 1.0f);
        if (!earned && elapsed >= length) Earn();
        // Tested again because Earn may just have set the flag, and its text must stay. Seconds
        // are rounded up: 7.5 s into a 30 s ad reads 23, and 0 is not shown because earning comes
        // first.
        if (!earned && timerText)
            timerText->SetText(
                fmt::format("Reward in {} s", static_cast<int>(std::ceil(length - elapsed))));
        return;
    }
    // An active close button means that the countdown is over, or was not needed, as with app-open
    // ads.
    if (closeButton && closeButton->GetObject().ActiveSelf()) return;
    // With 5 s to wait and 1.5 s gone, 3.5 s are left and the text reads 4. A wait of 0 shows the
    // button on the first frame.
    const float left = content.closeAfterSeconds - elapsed;
    if (left <= 0) {
        ShowClose();
        return;
    }
    if (timerText)
        timerText->SetText(fmt::format("Close in {}", static_cast<int>(std::ceil(left))));
}

void AdOverlay::Earn() {
    // Set before the callback runs, so a Close made from inside it reports the reward as earned.
    earned = true;
    if (timerText) timerText->SetText("Reward earned");
    if (skipButton) skipButton->GetObject().SetActive(false);
    ShowClose();
    if (callbacks.earned) callbacks.earned();
}

void AdOverlay::ShowClose() {
    // A rewarded ad keeps its text, which Earn has just changed to say so.
    if (timerText && content.kind != AdOverlayKind::Rewarded) timerText->SetText("");
    if (closeButton) closeButton->GetObject().SetActive(true);
    // Earn has hidden the skip button by now, so back must no longer lead to it.
    if (auto* focus = GetObject().GetComponent<FocusScope>()) focus->backButton = closeButton;
}

// The overlay may be gone once Destroy returns (outside a frame it goes at once): what the
// callback needs is taken first.
void AdOverlay::Close() {
    if (closed) return;
    // Set before anything else, so that a second click or a nested Close returns at once and the
    // closed callback runs at most once.
    closed = true;
    const auto tell = std::move(callbacks.closed);
    const bool wasEarned = earned;
    const bool wasCovering = covering;
    // Cleared ahead of Destroy, so that OnDestroy skips its own release and the cover is lifted
    // once, below.
    covering = false;
    GetWorld().Destroy(GetObject());
    if (wasCovering) ApplicationFocus::SetCoveredByAd(false);
    // Told last, with the cover already lifted: if the callback shows another ad, that ad's
    // covered state is not undone here.
    if (tell) tell(wasEarned);
}

// An ad torn down with its world still gives the focus back, so that none is left covering.
void AdOverlay::OnDestroy() {
    if (!covering) return;
    covering = false;
    ApplicationFocus::SetCoveredByAd(false);
}

}  // namespace engine
