/*
 * Shows a short message on a panel that is built once and then reused. Show finds or builds the
 * toast and hands the message to Display, which sets the text, fits the panel, activates the
 * object and starts the countdown. HideLater deactivates the object when time is up, leaving it in
 * place for the next message.
 */
#include "engine/ui/Toast.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace engine {

namespace {
constexpr float fontSize = 30.0f;      // canvas units
constexpr float bottomMargin = 70.0f;  // canvas units from the bottom edge to the panel
}  // namespace

Toast* Toast::Instance() {
    World* world = World::CurrentOrNull();
    // A toast that has timed out is inactive but must still be found, or Show would build a second
    // one.
    return world ? world->FindObjectOfType<Toast>(true) : nullptr;
}

void Toast::Show(std::string_view message) {
    World* world = World::CurrentOrNull();
    if (!world) {
        Log::Warning("ui", "Toast '{}' was not shown: there is no current world.", message);
        return;
    }
    Toast* toast = Instance();
    if (!toast) {
        Canvas& canvas = UiFactory::CreateCanvas(*world, "Toast", sortOrder);
        world->KeepAcrossScenes(canvas.GetObject());
        Image& panel = UiFactory::CreateImage(canvas.GetObject(), "Panel", "rounded",
                                              {0.08f, 0.08f, 0.1f, 0.82f}, {0.5f, 0.0f},
                                              {600.0f, 66.0f}, {0.0f, bottomMargin});
        // Neither the panel nor its text takes pointer hits, so controls underneath stay
        // clickable.
        panel.raycastTarget = false;
        panel.type = ImageType::Sliced;
        panel.sliceScale = 1.6f;
        // With the pivot on its lower edge, the panel's position sets where that edge lies, not
        // its middle.
        panel.Rect()->pivot = {0.5f, 0.0f};
        Text& text = UiFactory::CreateText(panel.GetObject(), "Text", "", fontSize);
        text.raycastTarget = false;
        text.SetWrap(false);
        text.Rect()->Stretch();
        toast = &canvas.GetObject().AddComponent<Toast>();
        toast->label = text;
    }
    toast->Display(message);
}

void Toast::Display(std::string_view message) {
    Text* text = label.Get();
    if (!text) return;
    text->SetText(message);
    // Room for the message: about 0.55 em per character plus padding, within the reference width.
    const float width =
        std::clamp(static_cast<float>(message.size()) * fontSize * 0.55f + 80.0f, 240.0f, 1200.0f);
    // The text is stretched over the panel, so this widens both. A message of 20 bytes gets 20 *
    // 30 * 0.55 + 80 = 410 units; up to 9 bytes get 240, and 68 or more get 1200.
    if (auto* panel = text->GetObject().Parent()->GetComponent<RectTransform>())
        panel->sizeDelta.x = width;
    GetObject().SetActive(true);
    // An earlier message's countdown has to stop here, or it would hide the new message too soon.
    StopAllRoutines();
    StartRoutine(HideLater());
}

Routine Toast::HideLater() {
    co_await WaitRealSeconds{duration};
    GetObject().SetActive(false);
}

bool Toast::IsShowing() const {
    return GetObject().ActiveInHierarchy();
}

const std::string& Toast::Message() const {
    // The result is a reference, so the empty case needs a string that outlives the call.
    static const std::string none;
    const Text* text = label.Get();
    return text ? text->GetText() : none;
}

}  // namespace engine
