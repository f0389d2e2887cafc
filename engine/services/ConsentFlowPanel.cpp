/*
 * Builds the consent question as a canvas of its own and passes the player's choice to a callback
 * once. Show creates the dimmed backdrop, the card, its texts and two buttons, then attaches the
 * panel component to the canvas root. Both buttons lead to Answer, which destroys that root, and
 * everything built under it, before it reports the choice.
 */
#include "engine/services/ConsentFlowPanel.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace engine {
namespace {

// It also has to stay below AdOverlay::sortOrder, 300, for an ad to cover the question.
constexpr int kSortOrder = 200;  // above the game's own canvases
constexpr const char* kBody =
    "We and our ad partners would like to use data about this device, such as an advertising "
    "identifier and how you play, to show ads that suit you and to measure them. You can play "
    "either way; declining means the ads you see are not personalised.";

}  // namespace

ConsentFlowPanel& ConsentFlowPanel::Show(World& world, std::function<void(bool)> answered) {
    Canvas& canvas = UiFactory::CreateCanvas(world, "ConsentFlow", kSortOrder);
    SceneObject& root = canvas.GetObject();
    // A scene change must not remove the question before it is answered.
    world.KeepAcrossScenes(root);
    Image& dim = UiFactory::CreateImage(root, "Dim", "white", {0.0f, 0.0f, 0.0f, 0.72f});
    dim.Rect()->Stretch(0.0f);
    Image& card = UiFactory::CreateImage(root, "Card", "rounded", {0.96f, 0.96f, 0.98f, 1.0f},
                                         {0.5f, 0.5f}, {760, 420});
    card.type = ImageType::Sliced;
    SceneObject& body = card.GetObject();
    Text& title = UiFactory::CreateText(body, "Title", "Your privacy choices", 40, {0.5f, 1.0f},
                                        {680, 60}, {0, -60});
    title.SetBold(true);
    title.SetColor({0.1f, 0.12f, 0.18f, 1.0f});
    Text& text = UiFactory::CreateText(body, "Body", kBody, 24, {0.5f, 0.5f}, {660, 170}, {0, 20});
    text.SetColor({0.2f, 0.22f, 0.28f, 1.0f});
    Button& decline = UiFactory::CreateButton(body, "ConsentDeclineButton", "Decline", {0.5f, 0.0f},
                                              {250, 70}, {-150, 70});
    decline.GetObject().GetComponent<Image>()->SetColor({0.45f, 0.47f, 0.52f, 1.0f});
    Button& accept = UiFactory::CreateButton(body, "ConsentAcceptButton", "Accept", {0.5f, 0.0f},
                                             {250, 70}, {150, 70});
    auto& panel = root.AddComponent<ConsentFlowPanel>();
    // Has to be non-empty: Answer reads an empty callback as "already answered" and would leave
    // the panel up.
    panel.answered = std::move(answered);
    // The listeners hold a Ref and test it, so a press that arrives after the panel is gone does
    // nothing.
    const Ref<ConsentFlowPanel> ref(panel);
    accept.AddListener([ref] {
        if (ref) ref->Answer(true);
    });
    decline.AddListener([ref] {
        if (ref) ref->Answer(false);
    });
    return panel;
}

void ConsentFlowPanel::Answer(bool consented) {
    if (!answered) return;
    auto done = std::move(answered);
    // A moved-from std::function has no specified content, so it is cleared explicitly; a second
    // press then stops at the check above.
    answered = nullptr;
    GetWorld().Destroy(GetObject());
    // Called last and from a local, so the callback no longer depends on the panel and may show
    // another one.
    done(consented);
}

}  // namespace engine
