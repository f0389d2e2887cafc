/*
 * Shows the wheelie charge on the hold button and, when the on-screen controls are faded out, as a
 * text hint. Build creates the ring and the hint and wires them to a component on the screen
 * object. After each frame that component reads state and charge from the current bike and passes
 * them to ShowCharge, which drives the ring, the disc and the pulses, and to ShowHint, which
 * rewrites the text only when it differs.
 */
#include "content/scenes/WheelieChargeDisplay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>

#include "content/scenes/HoldButton.h"
#include "content/scenes/RidingControlsFade.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/rider/BikeController.h"
#include "game/rider/RideControls.h"

namespace content {

using game::WheelingState;

namespace {

const glm::vec4 chargingColor{0.85f, 0.88f, 0.95f, 0.9f};
const glm::vec4 readyColor{1.0f, 0.84f, 0.2f, 1.0f};
const glm::vec4 wheelingColor{1.0f, 0.55f, 0.15f, 1.0f};
// room for the longest key name and "WHEELIE READY"
constexpr size_t kLongestHint = 64;

// Charged and Preparing count as one ready phase, so passing from one to the other changes neither
// the colour nor the hint and does not restart the pulse.
bool Ready(WheelingState state) {
    return state == WheelingState::Charged || state == WheelingState::Preparing;
}

}  // namespace

// Gives the same text as WriteHint, as a string; the per-frame path calls WriteHint directly to
// avoid creating one.
std::string WheelieChargeDisplay::HintText(WheelingState state, float charge,
                                           const std::string& key) {
    fmt::memory_buffer text;
    WriteHint(state, charge, key, text);
    return fmt::to_string(text);
}

// Appends to the buffer without clearing it, so the caller passes an empty one. Key "W" with a
// charge of 0.376 gives "W  WHEELIE 37%"; an empty key drops the prefix and its two spaces.
void WheelieChargeDisplay::WriteHint(WheelingState state, float charge, const std::string& key,
                                     fmt::memory_buffer& out) {
    auto to = std::back_inserter(out);
    if (!key.empty()) fmt::format_to(to, "{}  ", key);
    if (state == WheelingState::Wheeling) {
        fmt::format_to(to, "WHEELIE!");
    } else if (Ready(state)) {
        fmt::format_to(to, "WHEELIE READY");
    } else {
        // Rounding down keeps a charge of 0.996 at 99%, so the hint does not claim a full charge
        // early; the clamp turns 1.3 into 100%.
        const int percent = static_cast<int>(std::floor(std::clamp(charge, 0.0f, 1.0f) * 100));
        fmt::format_to(to, "WHEELIE {}%", percent);
    }
}

WheelieChargeDisplay& WheelieChargeDisplay::Build(engine::SceneObject& screen, HoldButton& disc,
                                                  RidingControlsFade& controlsFade) {
    engine::SceneObject& button = disc.GetObject();
    const glm::vec2 size = button.GetComponent<engine::RectTransform>()->Size();
    // The ring is 14 units larger than the button, so it stands out 7 on each side.
    engine::Image& ring = engine::UiFactory::CreateImage(button, "ChargeRing", "ring",
                                                         chargingColor, {0.5f, 0.5f}, size + 14.0f);
    ring.type = engine::ImageType::Filled;
    ring.fillMethod = engine::FillMethod::Radial360;
    ring.SetFillAmount(0);
    // The ring lies over the button and must not take the presses meant for it.
    ring.raycastTarget = false;
    engine::Text& hint = engine::UiFactory::CreateText(screen, "WheelieHint", "", 24, {0.5f, 0.0f},
                                                       {460, 40}, {0, 34});
    hint.SetBold(true);
    hint.shadow = true;
    hint.raycastTarget = false;
    hint.GetObject().SetActive(false);
    // The component goes on the screen object and not on the hint, which ShowHint switches off and
    // on.
    auto& display = screen.AddComponent<WheelieChargeDisplay>();
    display.ring = engine::Ref<engine::Image>(ring);
    display.button = engine::Ref<HoldButton>(disc);
    // A button without a "Label" text leaves the handle empty, and ShowCharge then skips the
    // label.
    if (engine::SceneObject* caption = button.FindChild("Label"))
        if (auto* text = caption->GetComponent<engine::Text>())
            display.label = engine::Ref<engine::Text>(*text);
    hint.ReserveText(kLongestHint);
    display.hint = engine::Ref<engine::Text>(hint);
    display.controlsFade = engine::Ref<RidingControlsFade>(controlsFade);
    return display;
}

// Reads the current bindings at each call, so a rebound key appears in the hint the next time it
// is written. The first keyboard control wins, other kinds are passed over, and with none the
// result is empty.
std::string WheelieChargeDisplay::WheelieKey() {
    const auto& actions = game::RideControls::Current().Actions();
    const size_t wheelie = static_cast<size_t>(game::RideAction::Wheelie);
    if (wheelie >= actions.size()) return {};
    for (const engine::InputBinding& control : actions[wheelie].controls)
        if (control.kind == engine::InputBinding::Kind::Key) return control.DisplayName();
    return {};
}

void WheelieChargeDisplay::OnAfterFrame() {
    game::Krel_GamePlayHandler* flow = game::Krel_GamePlayHandler::Instance();
    const game::BikeController* bike = flow ? flow->bikeController.Get() : nullptr;
    // Without a handler or a bike the ring and the hint stay as they last were.
    if (!bike) return;
    const WheelingState state = bike->GetWheelieState();
    const float charge = bike->GetWheelieCharge();
    ShowCharge(state, charge);
    ShowHint(state, charge);
}

void WheelieChargeDisplay::ShowCharge(WheelingState state, float charge) {
    if (ring) {
        ring->SetFillAmount(charge);
        ring->SetColor(state == WheelingState::Wheeling ? wheelingColor
                       : Ready(state)                   ? readyColor
                                                        : chargingColor);
    }
    const bool nowReady = Ready(state);
    // Exact comparison works here because idleAlpha is only compared with the two constants it is
    // set from. The disc is touched just when the value changes, and a held disc keeps its present
    // alpha.
    if (button && button->idleAlpha != (nowReady ? readyAlpha : dimAlpha)) {
        button->idleAlpha = nowReady ? readyAlpha : dimAlpha;
        if (!button->IsHeld())
            if (auto* disc = button->GetObject().GetComponent<engine::Graphic>())
                disc->SetAlpha(button->idleAlpha);
    }
    if (label) label->SetAlpha(nowReady || state == WheelingState::Wheeling ? 1.0f : 0.4f);
    sincePulse += engine::Time::UnscaledDeltaTime();
    // ready still holds the previous frame's value here, so entering the ready phase pulses at
    // once, whatever sincePulse says; after that a pulse comes every pulseInterval. Updating ready
    // before this test would lose that first pulse.
    if (nowReady && (!ready || sincePulse >= pulseInterval)) Pulse();
    ready = nowReady;
}

// Grows the disc for half of pulseTime and shrinks it back for the other half, both in real time,
// so a changed time scale does not stretch the pulse.
void WheelieChargeDisplay::Pulse() {
    sincePulse = 0;
    if (!button) return;
    engine::SceneObject& disc = button->GetObject();
    const float half = 0.5f * pulseTime, size = pulseScale;
    // The disc is the tween's target, and a tween never completes once its target is gone, so
    // the completion may hold the disc itself; a pointer and a float fit std::function's own
    // storage, where a weak handle would take a heap block at every pulse.
    engine::Tweens::Scale(disc, size, half)
        .SetEase(engine::Ease::OutQuad)
        .SetRealTime()
        .OnComplete([&disc, half] { engine::Tweens::Scale(disc, 1.0f, half).SetRealTime(); });
}

void WheelieChargeDisplay::ShowHint(WheelingState state, float charge) {
    if (!hint) return;
    // only while riding: a crash's panels have the screen to themselves
    const bool wanted = controlsFade && !controlsFade->IsShown() &&
                        *game::Krel_GamePlayHandler::gameState == game::GameState::Running;
    // The active state is set only when it changes, not on every frame.
    if (hint->GetObject().ActiveSelf() != wanted) hint->GetObject().SetActive(wanted);
    if (!wanted) return;
    // written on the stack and compared there: the hint is asked for every frame and changes
    // only now and then
    fmt::memory_buffer text;
    WriteHint(state, charge, WheelieKey(), text);
    const std::string_view written(text.data(), text.size());
    // Returning here also skips the colour, which is sound because the colour depends only on
    // Ready and each change of Ready changes the wording as well.
    if (written == hint->GetText()) return;
    hint->SetText(written);
    hint->SetColor(Ready(state) ? readyColor : chargingColor);
}

}  // namespace content
