#pragma once
// Marks a panel whose buttons take the keyboard and controller focus (see UiFocusSystem). Scopes
// stack in the order they are switched on: the one switched on last (a panel opened over another)
// holds the focus, and when it goes, the one below takes the focus back where it left it. Every
// interactable button under the scope's object that the pointer could click at its centre can be
// focused, so a panel built inside a scope needs nothing of its own.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Button;

class FocusScope : public Component {
  public:
    // ---- Authored ----
    /// Focused first when the scope takes the focus; when empty or not clickable, the button
    /// nearest the middle of the screen.
    Ref<Button> firstSelected;
    /// Clicked by Escape or a controller's east button: the panel's back or close.
    Ref<Button> backButton;

    /// The button this scope had focused when a scope above took over.
    Ref<Button> lastFocused;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
