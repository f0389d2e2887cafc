/*
 * Builds a strip of advert on a canvas of its own and keeps its size in screen pixels whatever the
 * canvas scale. Create sets placement and size before Build, because Build anchors the strip and
 * Layout sizes it from them. Show, Hide and SetSizePixels each end in HoldBand, which keeps the
 * canvases' shared top inset in step with a top banner. OnFrame lays the strip out again when the
 * screen size changes.
 */
#include "engine/services/AdBannerView.h"

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace engine {
namespace {

constexpr glm::vec4 kCard{0.96f, 0.96f, 0.93f, 1.0f};
constexpr glm::vec4 kInk{0.12f, 0.13f, 0.18f, 1.0f};
constexpr glm::vec4 kRed{0.78f, 0.22f, 0.18f, 1.0f};
constexpr const char* kLongLine = "GRIPLINE TYRES  \u00B7  Wet roads. Dry confidence.";
constexpr const char* kShortLine = "GRIPLINE TYRES";

glm::vec2 Anchor(AdBannerPlacement placement) {
    switch (placement) {
        case AdBannerPlacement::TopCenter:
            return {0.5f, 1.0f};
        case AdBannerPlacement::BottomLeft:
            return {0.0f, 0.0f};
        case AdBannerPlacement::BottomCenter:
            return {0.5f, 0.0f};
        case AdBannerPlacement::TopLeft:
            // Leaves the switch for the final return, which also answers for a value outside the
            // enum.
            break;
    }
    return {0.0f, 1.0f};
}

}  // namespace

AdBannerView& AdBannerView::Create(World& world, AdBannerPlacement placement, glm::vec2 size,
                                   const std::string& servedBy) {
    Canvas& canvas = UiFactory::CreateCanvas(world, "AdBanner", sortOrder);
    world.KeepAcrossScenes(canvas.GetObject());
    auto& view = canvas.GetObject().AddComponent<AdBannerView>();
    view.placement = placement;
    view.sizePixels = size;
    view.Build(servedBy);
    view.Hide();
    return view;
}

void AdBannerView::Build(const std::string& servedBy) {
    const glm::vec2 anchor = Anchor(placement);
    RectTransform& rect = UiFactory::CreateRect(GetObject(), "AdBannerStrip", anchor);
    // With the pivot equal to the anchor, a zero anchored position sets the strip flush against
    // its edge: BottomCenter gives (0.5, 0) for both.
    rect.pivot = anchor;
    strip = Ref<RectTransform>(rect);
    // Alpha 0 keeps this invisible until SetBackgroundColor gives it a colour.
    Image& back =
        UiFactory::CreateImage(rect.GetObject(), "AdBannerBackground", "white", {1, 1, 1, 0});
    back.Rect()->Stretch(0.0f);
    background = Ref<Image>(back);
    Image& card = UiFactory::CreateImage(rect.GetObject(), "AdBannerCard", "white", kCard);
    card.Rect()->Stretch(3.0f);
    RectTransform& body = *card.Rect();
    Image& badge = UiFactory::CreateImage(body.GetObject(), "AdBannerBadge", "rounded", kRed,
                                          {0.0f, 0.5f}, {46, 26}, {32, 0});
    Text& ad = UiFactory::CreateText(badge.GetObject(), "Text", "Ad", 18);
    ad.SetBold(true);
    Text& line = UiFactory::CreateText(body.GetObject(), "AdBannerText", kLongLine, 24,
                                       {0.5f, 0.5f}, {760, 40});
    text = Ref<Text>(line);
    line.SetColor(kInk);
    line.SetBold(true);
    Text& credit = UiFactory::CreateText(body.GetObject(), "AdBannerCredit", servedBy, 16,
                                         {1.0f, 0.5f}, {220, 30}, {-120, 0});
    credit.SetColor({0.45f, 0.47f, 0.52f, 1.0f});
    creditText = Ref<Text>(credit);
    Layout();
}

void AdBannerView::Layout() {
    Canvas* canvas = GetComponent<Canvas>();
    if (!strip || !canvas) return;
    laidOutFor = Canvas::ScreenSize();
    const float scale = canvas->ScaleFactor();
    const glm::vec2 span = canvas->Rect().Size();
    // Pixels become canvas units: 100 px at scale 2 is 50 units. A scale of 0 or less counts as 1,
    // which avoids a division by zero.
    const glm::vec2 units = sizePixels / (scale > 0 ? scale : 1.0f);
    strip->sizeDelta = {sizePixels.x > 0 ? units.x : span.x, units.y};
    strip->SetAnchoredPosition({0.0f, 0.0f});
    // a narrow banner keeps the brand and drops the rest
    const bool wide = strip->sizeDelta.x >= 1000.0f;
    // The width is judged in canvas units, not pixels: 1500 px at scale 2 is 750 units, so the
    // short line is used and the credit hidden.
    if (text) text->SetText(wide ? kLongLine : kShortLine);
    if (creditText) creditText->GetObject().SetActive(wide);
}

void AdBannerView::OnFrame() {
    if (Canvas::ScreenSize() != laidOutFor) Layout();
}

bool AdBannerView::AtTop() const {
    return placement == AdBannerPlacement::TopLeft || placement == AdBannerPlacement::TopCenter;
}

void AdBannerView::HoldBand() {
    // A bottom banner leaves the inset alone, so it cannot clear a band that a top banner holds.
    if (AtTop()) Canvas::SetTopInset(Showing() ? sizePixels.y : 0.0f);
}

void AdBannerView::Show() {
    if (strip) strip->GetObject().SetActive(true);
    HoldBand();
}

void AdBannerView::Hide() {
    if (strip) strip->GetObject().SetActive(false);
    HoldBand();
}

void AdBannerView::OnDestroy() {
    // A hidden banner gave its band back in Hide; clearing it again here could wipe one that
    // another banner has set since.
    if (AtTop() && Showing()) Canvas::SetTopInset(0.0f);
}

bool AdBannerView::Showing() const {
    return strip && strip->GetObject().ActiveSelf();
}

void AdBannerView::SetSizePixels(glm::vec2 size) {
    sizePixels = size;
    Layout();
    // Needs the new size stored first, so that a showing top banner reserves the new height at
    // once.
    HoldBand();
}

void AdBannerView::SetBackgroundColor(glm::vec4 color) {
    if (background) background->SetColor(color);
}

void AdBannerView::Destroy() {
    GetWorld().Destroy(GetObject());
}

}  // namespace engine
