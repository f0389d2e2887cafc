#pragma once
// A clickable element. Clicks come from the pointer (through UiInputSystem) or from Click(), which
// tests and the scenario runner use. The button tints its target graphic (the Graphic on its own
// object unless set) for the hover, press and disabled looks; the painter also draws a pressed
// button a little smaller (its Transform is left alone, so scale animations keep working), and the
// button holding the keyboard and controller focus (UiFocusSystem) with a frame around it.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerReceiver.h"

namespace engine {

class Graphic;

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Button : public Component, public PointerReceiver {
  public:
    void OnCreate() override;
    void OnDisable() override;

    // ---- Authored ----
    glm::vec4 normalColor{1.0f};
    glm::vec4 highlightedColor{0.9f, 0.9f, 0.9f, 1.0f};
    glm::vec4 pressedColor{0.7f, 0.7f, 0.7f, 1.0f};
    glm::vec4 disabledColor{0.6f, 0.6f, 0.6f, 0.5f};
    float pressedScale = 0.95f;  ///< drawn scale while pressed; 1 turns it off
    Ref<Graphic> targetGraphic;  ///< tinted by the state; the object's own Graphic when empty
    glm::vec4 focusFrameColor{1.0f, 1.0f, 1.0f, 1.0f};  ///< the frame around a focused button

    // ---- Listeners ----
    /// Adds a listener called on every click, in the order added.
    void AddListener(std::function<void()> listener);
    /// Removes every listener, including those added by the scene.
    void RemoveAllListeners();
    size_t ListenerCount() const { return listeners.size(); }

    /// Off: clicks are ignored and the button shows its disabled look.
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    /// Interactable, enabled, on an active object, and no canvas group above says otherwise.
    bool IsInteractable() const;

    /// Clicks the button as the pointer would: calls the listeners when IsInteractable().
    /// Returns whether the click happened.
    bool Click();

    SelectionState State() const;

    /// Holds the keyboard and controller focus: looks highlighted and is drawn framed. Set by
    /// UiFocusSystem, which keeps at most one button focused.
    bool Focused() const { return focused; }
    void SetFocused(bool value);

    // ---- PointerReceiver ----
    void OnPointerEnter(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;

  private:
    void ApplyState();
    Graphic* Target() const;

    std::vector<std::function<void()>> listeners;
    bool interactable = true;
    bool hovered = false;
    bool pressed = false;
    bool focused = false;
};

}  // namespace engine
