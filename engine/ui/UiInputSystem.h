#pragma once
// Turns pointers (the mouse and touches) into interface events each frame, in the input stage:
// enter/exit, down, up, click and drags, delivered to PointerReceiver components (see
// PointerReceiver.h for the order).
//
// When the world has an InputSystem, the mouse (pointer 0, left button) and the touches (pointers
// 1 and up) are read from it each frame; while any finger is down the mouse is left alone, so a
// touch that the platform also reports as a mouse press clicks once. Without an InputSystem,
// pointers are fed with SetPointer (tests do). Positions are screen pixels, origin bottom left,
// y up, as engine Input uses them.
//
// Add one to the world after the InputSystem (World::AddSubsystem); the world does not own it.

#include <array>
#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"
#include "engine/ui/PointerReceiver.h"
#include "engine/ui/UiRaycaster.h"

namespace engine {

class Component;
class InputSystem;
class PointerReceiver;

class UiInputSystem : public Subsystem {
  public:
    static constexpr int maxPointers = 11;         ///< the mouse and ten touches
    static constexpr float dragThreshold = 10.0f;  ///< pixels of movement before a press drags

    /// The current state of a pointer; applied at the next input stage.
    void SetPointer(int pointerId, glm::vec2 screenPixels, bool pressed);
    /// The pointer left the window (or the touch ended): a press ends without a click.
    void RemovePointer(int pointerId);
    /// True when the pointer was over an interface graphic when it last moved or changed its
    /// button.
    bool IsPointerOverUi(int pointerId = 0) const;

    /// The input system of the current world, or nullptr.
    static UiInputSystem* Current();

    void OnInput(World& world) override;
    void OnSceneUnloading(World& world) override;

  private:
    struct Pointer {
        bool present = false;
        bool pressed = false;     // fed state
        bool wasPressed = false;  // state at the last input stage
        glm::vec2 screen{0.0f};
        glm::vec2 lastScreen{0.0f};
        glm::vec2 pressScreen{0.0f};
        bool overUi = false;
        bool seen = false;  // processed at least once
        bool dragging = false;
        Ref<Component> hover;  // receiver under the pointer
        Ref<Component> press;  // receiver that took the down
        Ref<Component> drag;   // receiver that took the drag
    };

    void ReadInput(const InputSystem& source);
    int FingerSlot(
        int fingerId);  // the touch slot (pointer id - 1) of a finger, -1 when all are taken
    void Process(World& world, int id, Pointer& p);
    PointerEvent MakeEvent(int id, const Pointer& p, Component* receiver) const;
    static Component* ReceiverAbove(Graphic* graphic, bool wantsDrag);

    std::array<Pointer, maxPointers> pointers{};
    std::vector<UiHit> hits;
    std::array<int, maxPointers - 1> fingers = [] {
        std::array<int, maxPointers - 1> a{};
        a.fill(-1);
        return a;
    }();
    std::array<bool, maxPointers - 1> fingerEnded{};
};

}  // namespace engine
