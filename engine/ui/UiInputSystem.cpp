/*
 * Each pointer keeps its fed state beside the state of its last processed input stage, and the
 * events come from comparing the two. OnInput first copies the mouse and touches into the pointer
 * slots, then runs Process on every present slot, which ray casts, looks up the receivers and
 * sends hover, press and drag events. The hovered, pressed and dragged receivers are kept between
 * frames, so a release reaches the receiver that took the press even when the pointer is
 * elsewhere. Finger slots are freed only after processing, because the release still needs them.
 */
#include "engine/ui/UiInputSystem.h"

#include <glm/geometric.hpp>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerReceiver.h"

namespace engine {

namespace {
PointerReceiver* AsReceiver(Component* c) {
    return c ? dynamic_cast<PointerReceiver*>(c) : nullptr;
}
}  // namespace

UiInputSystem* UiInputSystem::Current() {
    World* world = World::CurrentOrNull();
    return world ? world->GetSubsystem<UiInputSystem>() : nullptr;
}

void UiInputSystem::SetPointer(int pointerId, glm::vec2 screenPixels, bool pressed) {
    if (pointerId < 0 || pointerId >= maxPointers) return;
    Pointer& p = pointers[pointerId];
    // A new pointer starts with its last position equal to its current one, so its first event has
    // no delta instead of a jump from the origin.
    if (!p.present) p.lastScreen = screenPixels;
    p.present = true;
    p.screen = screenPixels;
    p.pressed = pressed;
}

void UiInputSystem::RemovePointer(int pointerId) {
    if (pointerId < 0 || pointerId >= maxPointers) return;
    Pointer& p = pointers[pointerId];
    // The closing events below then carry a zero delta.
    p.lastScreen = p.screen;
    if (p.dragging)
        if (auto* r = AsReceiver(p.drag.Get())) r->OnEndDrag(MakeEvent(pointerId, p, p.drag.Get()));
    if (p.wasPressed)
        if (auto* r = AsReceiver(p.press.Get()))
            r->OnPointerUp(MakeEvent(pointerId, p, p.press.Get()));
    if (auto* r = AsReceiver(p.hover.Get()))
        r->OnPointerExit(MakeEvent(pointerId, p, p.hover.Get()));
    p = Pointer{};
}

bool UiInputSystem::IsPointerOverUi(int pointerId) const {
    return pointerId >= 0 && pointerId < maxPointers && pointers[pointerId].overUi;
}

void UiInputSystem::OnSceneUnloading(World&) {
    // The receivers are dropped without any events. A button still held here finds no press
    // receiver on release, so it cannot click into the next scene.
    for (auto& p : pointers) {
        p.hover.Reset();
        p.press.Reset();
        p.drag.Reset();
        p.dragging = false;
    }
}

void UiInputSystem::OnInput(World& world) {
    if (const InputSystem* source = world.GetSubsystem<InputSystem>()) ReadInput(*source);
    for (int id = 0; id < maxPointers; ++id)
        if (pointers[id].present) Process(world, id, pointers[id]);
    // Fingers lifted this frame have had their release; their slots are free again.
    for (int slot = 0; slot < maxPointers - 1; ++slot)
        if (fingerEnded[slot]) {
            pointers[slot + 1] = Pointer{};
            fingers[slot] = -1;
            fingerEnded[slot] = false;
        }
}

void UiInputSystem::ReadInput(const InputSystem& source) {
    const int touches = source.TouchCount();
    if (touches == 0)
        SetPointer(0, source.PointerPosition(), source.PointerHeld(PointerButton::Left));
    for (int i = 0; i < touches; ++i) {
        const Touch touch = source.GetTouch(i);
        const int slot = FingerSlot(touch.fingerId);
        if (slot < 0) continue;
        // An ended touch is fed as not pressed rather than removed, so Process sees the release
        // and can still send the click.
        const bool ended = touch.phase == TouchPhase::Ended;
        SetPointer(slot + 1, touch.position, !ended);
        fingerEnded[slot] = ended;
    }
}

// The whole table is searched for the finger before a free slot is taken, so a finger keeps its
// slot when a lower one frees up. With slots {-1, 7}, finger 7 gets slot 1 and a new finger 9 gets
// slot 0. Finger ids must not be negative, since -1 marks a free slot.
int UiInputSystem::FingerSlot(int fingerId) {
    int free = -1;
    for (int slot = 0; slot < maxPointers - 1; ++slot) {
        if (fingers[slot] == fingerId) return slot;
        if (fingers[slot] < 0 && free < 0) free = slot;
    }
    if (free >= 0) fingers[free] = fingerId;
    return free;
}

// Climbs from the graphic's object to the root and returns the first active and enabled receiver,
// so a graphic inside a button leads to the button. With wantsDrag, receivers that refuse drags
// are passed over and the climb goes on.
Component* UiInputSystem::ReceiverAbove(Graphic* graphic, bool wantsDrag) {
    if (!graphic) return nullptr;
    for (SceneObject* o = &graphic->GetObject(); o; o = o->Parent())
        for (size_t i = 0; i < o->ComponentCount(); ++i) {
            Component* c = o->ComponentAt(i);
            auto* r = AsReceiver(c);
            if (r && c->IsActiveAndEnabled() && (!wantsDrag || r->WantsDrag())) return c;
        }
    return nullptr;
}

// Positions in the units of the receiver's canvas (the pointer may cross canvases of different
// scales, and each receiver measures in its own).
PointerEvent UiInputSystem::MakeEvent(int id, const Pointer& p, Component* receiver) const {
    PointerEvent e;
    e.pointerId = id;
    const Canvas* canvas =
        receiver ? receiver->GetObject().GetComponentInParent<Canvas>() : nullptr;
    // Without a receiver or a canvas above it, the event carries only the pointer id.
    if (!canvas) return e;
    e.position = canvas->ScreenToCanvas(p.screen);
    e.pressPosition = canvas->ScreenToCanvas(p.pressScreen);
    e.delta = e.position - canvas->ScreenToCanvas(p.lastScreen);
    return e;
}

void UiInputSystem::Process(World& world, int id, Pointer& p) {
    // A pointer that neither moved nor changed its button has nothing to tell: skip the hit test,
    // so a resting mouse costs nothing per frame (hover follows again when it moves).
    if (p.seen && p.pressed == p.wasPressed && p.screen == p.lastScreen) return;
    // SetPointer makes the first two positions equal, so without this flag a new unpressed pointer
    // would be skipped until it moved and would get no hover.
    p.seen = true;
    UiRaycaster::RaycastAll(world, p.screen, hits);
    Graphic* top = hits.empty() ? nullptr : hits.front().graphic;
    p.overUi = top != nullptr;
    Component* under = ReceiverAbove(top, false);

    if (under != p.hover.Get()) {
        if (auto* r = AsReceiver(p.hover.Get())) r->OnPointerExit(MakeEvent(id, p, p.hover.Get()));
        p.hover = under;
        if (auto* r = AsReceiver(under)) r->OnPointerEnter(MakeEvent(id, p, under));
    }

    if (p.pressed && !p.wasPressed) {
        p.pressScreen = p.screen;
        p.dragging = false;
        p.press = under;
        // Looked up apart from the press receiver, because the one that wants drags may sit higher
        // in the tree.
        p.drag = ReceiverAbove(top, true);
        if (auto* r = AsReceiver(under)) r->OnPointerDown(MakeEvent(id, p, under));
    } else if (p.pressed) {
        // Measured from the press point, not per frame, so slow movement adds up. An offset of (6,
        // 8) is exactly 10 pixels and does not drag yet; (8, 8) does. The frame that crosses the
        // threshold sends OnBeginDrag only, and OnDrag follows with later movement.
        if (!p.dragging && p.drag && glm::distance(p.screen, p.pressScreen) > dragThreshold) {
            p.dragging = true;
            // A drag taken by another receiver (a scroll view under a button) ends the press
            // unclicked.
            if (p.press.Get() != p.drag.Get()) {
                if (auto* r = AsReceiver(p.press.Get()))
                    r->OnPointerUp(MakeEvent(id, p, p.press.Get()));
                p.press.Reset();
            }
            if (auto* r = AsReceiver(p.drag.Get())) r->OnBeginDrag(MakeEvent(id, p, p.drag.Get()));
        } else if (p.dragging && p.screen != p.lastScreen) {
            if (auto* r = AsReceiver(p.drag.Get())) r->OnDrag(MakeEvent(id, p, p.drag.Get()));
        }
    } else if (p.wasPressed) {
        if (p.dragging)
            if (auto* r = AsReceiver(p.drag.Get())) r->OnEndDrag(MakeEvent(id, p, p.drag.Get()));
        Component* pressed = p.press.Get();
        if (auto* r = AsReceiver(pressed)) {
            r->OnPointerUp(MakeEvent(id, p, pressed));
            // A click needs the pointer to be still over the receiver it pressed. The press
            // reference is read again because OnPointerUp may have cleared it, for example by
            // unloading the scene.
            if (pressed == p.hover.Get() && p.press.Get())
                r->OnPointerClick(MakeEvent(id, p, pressed));
        }
        p.press.Reset();
        p.drag.Reset();
        p.dragging = false;
    }
    // These come last: the press and release branches and the event deltas above all need the
    // previous values.
    p.wasPressed = p.pressed;
    p.lastScreen = p.screen;
}

}  // namespace engine
