/*
 * Moves a focus among buttons for keyboard and controller players. Each frame OnInput settles
 * which scope is on top, then which kind of device is in use, and then turns keys, pads and sticks
 * into commands. Navigate and Press first gather the buttons a click could reach at that moment,
 * and moves choose among them by position. Scopes form a stack whose last active entry is on top.
 * The focused button changes in SetFocus alone.
 */
#include "engine/ui/UiFocusSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRaycaster.h"

namespace engine {
namespace {

// Screen y grows upwards, which TabStep also relies on when it negates y.
glm::vec2 Direction(UiFocusSystem::Move move) {
    switch (move) {
        case UiFocusSystem::Move::Up:
            return {0, 1};
        case UiFocusSystem::Move::Down:
            return {0, -1};
        case UiFocusSystem::Move::Left:
            return {-1, 0};
        default:
            return {1, 0};
    }
}

// The button a click at this graphic reaches: on its object or the nearest above it.
Button* ButtonAbove(Graphic* graphic) {
    // Disabled buttons are passed over, so the climb goes on to an enabled one higher up.
    for (SceneObject* o = graphic ? &graphic->GetObject() : nullptr; o; o = o->Parent())
        if (auto* button = o->GetComponent<Button>(); button && button->IsActiveAndEnabled())
            return button;
    return nullptr;
}

}  // namespace

UiFocusSystem* UiFocusSystem::Current() {
    World* world = World::CurrentOrNull();
    return world ? world->GetSubsystem<UiFocusSystem>() : nullptr;
}

// ---- scopes ----

void UiFocusSystem::AddScope(FocusScope& scope) {
    // Adding a scope again moves it to the top instead of listing it twice.
    RemoveScope(scope);
    scopes.emplace_back(scope);
}

void UiFocusSystem::RemoveScope(FocusScope& scope) {
    std::erase_if(scopes, [&](const Ref<FocusScope>& s) { return !s || s.Get() == &scope; });
}

FocusScope* UiFocusSystem::TopScope() const {
    // Inactive scopes are skipped but stay on the stack, so they have their old place when enabled
    // again.
    for (auto it = scopes.rbegin(); it != scopes.rend(); ++it)
        if (*it && (*it)->IsActiveAndEnabled()) return it->Get();
    return nullptr;
}

void UiFocusSystem::OnSceneUnloading(World& /*world*/) {
    SetFocus(nullptr);
    scopes.clear();
    shownScope = {};
}

// ---- each frame ----

void UiFocusSystem::OnInput(World& world) {
    const InputSystem* input = world.GetSubsystem<InputSystem>();
    if (!input) return;
    // the scope first: a key that brings the player to the keyboard only shows the focus
    FollowTopScope();
    // If this ran before FollowTopScope, a key that switches keyboardMode on could have a new
    // scope focus a button first, and the same key would then move past that button or click it.
    // In this order Navigate and Press find no focus and merely place one.
    FollowDevices(*input);
    if (TopScope()) ReadCommands(*input);
}

void UiFocusSystem::FollowDevices(const InputSystem& input) {
    // Keyboard and controller win over a pointer used in the same frame. With no device used, the
    // mode stays as it was.
    if (input.DeviceUsed(InputDevice::Keyboard) || input.DeviceUsed(InputDevice::Controller)) {
        keyboardMode = true;
    } else if (input.DeviceUsed(InputDevice::Pointer) || input.DeviceUsed(InputDevice::Touch)) {
        keyboardMode = false;
        SetFocus(nullptr);
    }
}

// A panel opened over another takes the focus; when it goes, the one below gets back the button
// it had. A focused button that stops taking clicks (its panel switched off) gives the focus to
// what the scope shows now.
void UiFocusSystem::FollowTopScope() {
    FocusScope* top = TopScope();
    if (top != shownScope.Get()) {
        // Saved before SetFocus replaces it, so that Initial can return to this button later.
        if (shownScope) shownScope->lastFocused = focused;
        shownScope = top ? Ref<FocusScope>(top) : Ref<FocusScope>{};
        SetFocus(keyboardMode && top ? Initial(*top) : nullptr);
        return;
    }
    if (focused && !focused->IsInteractable())
        SetFocus(keyboardMode && top ? Initial(*top) : nullptr);
}

void UiFocusSystem::ReadCommands(const InputSystem& input) {
    const bool shift = input.KeyHeld(Key::LeftShift) || input.KeyHeld(Key::RightShift);
    const struct {
        Key key;
        ControllerButton pad;
        Move move;
    } moves[] = {{Key::Up, ControllerButton::DpadUp, Move::Up},
                 {Key::Down, ControllerButton::DpadDown, Move::Down},
                 {Key::Left, ControllerButton::DpadLeft, Move::Left},
                 {Key::Right, ControllerButton::DpadRight, Move::Right}};
    auto padDown = [&](ControllerButton b) {
        for (int slot = 0; slot < InputSystem::kMaxControllers; ++slot)
            if (input.ControllerDown(slot, b)) return true;
        return false;
    };
    for (const auto& m : moves)
        if (input.KeyDown(m.key) || padDown(m.pad)) Navigate(m.move);
    if (input.KeyDown(Key::Tab)) Navigate(shift ? Move::Previous : Move::Next);
    if (Move stick; StickMoved(input, stick)) Navigate(stick);
    // Press and Back look up the top scope again, because an earlier click in the same frame may
    // have opened or closed one.
    if (input.KeyDown(Key::Return) || padDown(ControllerButton::South)) Press();
    if (input.KeyDown(Key::Escape) || padDown(ControllerButton::East)) Back();
}

// One move per push: the stick must come back inside the threshold before it moves again.
bool UiFocusSystem::StickMoved(const InputSystem& input, Move& move) {
    bool moved = false;
    for (int slot = 0; slot < InputSystem::kMaxControllers; ++slot) {
        const glm::vec2 stick{input.ControllerAxisValue(slot, ControllerAxis::LeftX),
                              input.ControllerAxisValue(slot, ControllerAxis::LeftY)};
        // Each axis becomes -1, 0 or 1, and a change to a new non-zero value is a move. Holding
        // right stays at 1 and gives nothing more, while a swing straight across to -1 counts as a
        // new push. On a fresh diagonal push, sideways wins.
        const glm::ivec2 now{std::abs(stick.x) > stickThreshold ? (stick.x > 0 ? 1 : -1) : 0,
                             std::abs(stick.y) > stickThreshold ? (stick.y > 0 ? 1 : -1) : 0};
        glm::ivec2& held = stickHeld[slot];
        if (now.x != 0 && now.x != held.x) {
            move = now.x > 0 ? Move::Right : Move::Left;
            moved = true;
        } else if (now.y != 0 && now.y != held.y) {
            move = now.y > 0 ? Move::Up : Move::Down;
            moved = true;
        }
        // Recorded for every slot, even after a move was found, so a stick already held is not
        // taken for a new push next frame. If two controllers push at once, the later slot
        // decides.
        held = now;
    }
    return moved;
}

// ---- commands ----

void UiFocusSystem::Navigate(Move move) {
    FocusScope* top = TopScope();
    if (!top) return;
    keyboardMode = true;
    // Panels may have opened, closed or scrolled since the last command, so the list is rebuilt
    // before use.
    Collect(*top);
    // Step and TabStep need the focused button in the list. Without it, the command just places
    // the focus.
    if (!FocusedCandidate()) return SetFocus(Initial(*top));
    Button* next =
        move == Move::Next || move == Move::Previous ? TabStep(move == Move::Next) : Step(move);
    if (next) SetFocus(next);
}

void UiFocusSystem::Press() {
    FocusScope* top = TopScope();
    if (!top) return;
    keyboardMode = true;
    Collect(*top);
    if (!FocusedCandidate()) return SetFocus(Initial(*top));
    focused->Click();
}

void UiFocusSystem::Back() {
    FocusScope* top = TopScope();
    // Needs no focus and leaves the candidates alone, so it also works in pointer mode.
    if (top && top->backButton && top->backButton->IsInteractable()) top->backButton->Click();
}

// ---- candidates ----

void UiFocusSystem::Collect(FocusScope& scope) {
    candidates.clear();
    if (World* world = World::CurrentOrNull()) CollectUnder(*world, scope.GetObject());
}

void UiFocusSystem::CollectUnder(const World& world, SceneObject& object) {
    // An inactive object hides everything below it, so the whole branch is skipped.
    if (!object.ActiveSelf()) return;
    if (auto* button = object.GetComponent<Button>(); button && button->IsInteractable()) {
        const RectTransform* rect = object.GetComponent<RectTransform>();
        const Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
        if (canvas) {
            // Buttons may sit on different canvases, so their centres are compared in screen
            // coordinates.
            const glm::vec2 centre = canvas->CanvasToScreen(rect->WorldRect().Center());
            if (ClickableAt(world, *button, centre)) candidates.push_back({button, centre});
        }
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) CollectUnder(world, *object.Child(i));
}

// Covered by a panel on top, or scrolled out of its mask, a button cannot be clicked there.
bool UiFocusSystem::ClickableAt(const World& world, Button& button, glm::vec2 screen) {
    // A hit on a label inside the button counts, since ButtonAbove climbs from it. The centre
    // alone is tested, so a partly covered button stays reachable while its middle is free.
    return ButtonAbove(UiRaycaster::RaycastTop(world, screen).graphic) == &button;
}

const UiFocusSystem::Candidate* UiFocusSystem::FocusedCandidate() const {
    for (const Candidate& c : candidates)
        if (c.button == focused.Get()) return &c;
    return nullptr;
}

// Tries the button this scope had last, then its firstSelected, then the one closest to the middle
// of the screen. The first two count just when they are candidates now; null means there are none.
Button* UiFocusSystem::Initial(FocusScope& scope) {
    Collect(scope);
    if (scope.lastFocused)
        for (const Candidate& c : candidates)
            if (c.button == scope.lastFocused.Get()) return c.button;
    for (const Candidate& c : candidates)
        if (c.button == scope.firstSelected.Get()) return c.button;
    const glm::vec2 middle = glm::vec2(Canvas::ScreenSize()) * 0.5f;
    const Candidate* best = nullptr;
    for (const Candidate& c : candidates)
        if (!best || glm::distance(c.centre, middle) < glm::distance(best->centre, middle))
            best = &c;
    return best ? best->button : nullptr;
}

// The nearest button ahead within 45 degrees of the way asked, where being off to the side counts
// twice as much as being far (Tab reaches whatever lies outside every such cone).
Button* UiFocusSystem::Step(Move move) const {
    // Not null, because Navigate checks for it before coming here.
    const Candidate* from = FocusedCandidate();
    const glm::vec2 d = Direction(move);
    const glm::vec2 side{-d.y, d.x};
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Candidate& c : candidates) {
        const glm::vec2 v = c.centre - from->centre;
        const float ahead = glm::dot(v, d), aside = std::abs(glm::dot(v, side));
        // Less than about a pixel ahead counts as level, which keeps neighbours in the same row
        // out of an Up or Down move.
        if (c.button == from->button || ahead <= 1.0f || aside > ahead) continue;
        // Going right, a button 100 ahead and 60 aside scores 220 and loses to one 200 straight
        // ahead. One 50 ahead and 100 aside was already dropped as outside the cone.
        const float score = ahead + 2.0f * aside;
        if (score < bestScore) bestScore = score, best = c.button;
    }
    return best;
}

// Reading order: rows from the top (centres within a row's height of each other), left to
// right in a row; Tab wraps round.
Button* UiFocusSystem::TabStep(bool forward) const {
    std::vector<Candidate> order = candidates;
    // Rows are fixed bands of rowHeight, not pairwise distances, which gives the sort the
    // consistent ordering it requires.
    const auto row = [](const Candidate& c) { return std::lround(-c.centre.y / rowHeight); };
    std::stable_sort(order.begin(), order.end(), [&](const Candidate& a, const Candidate& b) {
        if (row(a) != row(b)) return row(a) < row(b);
        return a.centre.x < b.centre.x;
    });
    const auto at = std::find_if(order.begin(), order.end(),
                                 [&](const Candidate& c) { return c.button == focused.Get(); });
    const long n = static_cast<long>(order.size());
    const long i = at - order.begin();
    // Adding n keeps the index from going negative: with 3 buttons, back from 0 gives (-1 + 3) % 3
    // = 2, and forward from 2 gives 0. Navigate has made sure that the focused button is in the
    // list, so n is not 0 and the search above succeeds.
    return order[static_cast<size_t>(((forward ? i + 1 : i - 1) % n + n) % n)].button;
}

void UiFocusSystem::SetFocus(Button* button) {
    if (focused.Get() == button) return;
    // The old button is told first, so two never show the focus together; one that no longer
    // exists is skipped.
    if (focused) focused->SetFocused(false);
    focused = button ? Ref<Button>(button) : Ref<Button>{};
    if (button) button->SetFocused(true);
}

}  // namespace engine
