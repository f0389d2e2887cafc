#pragma once
// Menus by keyboard and controller: one button at a time holds the focus, drawn with a frame, and
// the player moves it, presses it and goes back without the pointer. Runs in the input stage,
// after UiInputSystem, on the state the InputSystem latched:
//
//   move   arrow keys, Tab (Shift+Tab back), a controller's pad or left stick
//   press  Return, a controller's south button
//   back   Escape, a controller's east button: clicks the top scope's backButton
//
// Only buttons under the top FocusScope take the focus. The focus shows while the player is at
// the keyboard or a controller; moving the mouse or touching the screen hides it (the pointer
// clicks as always), and the next key or button brings it back. The first move after that only
// shows where the focus is.
//
// Add one to the world after the UiInputSystem (World::AddSubsystem); the world does not own it.

#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"
#include "engine/input/InputSystem.h"

namespace engine {

class Button;
class FocusScope;
class SceneObject;

class UiFocusSystem : public Subsystem {
  public:
    /// A left stick pushed past this (either way) moves the focus once, until it comes back.
    static constexpr float stickThreshold = 0.5f;
    /// Screen pixels: the height of one row of the Tab order.
    static constexpr float rowHeight = 24.0f;

    enum class Move { Up, Down, Left, Right, Next, Previous };

    /// The focus system of the current world, or nullptr.
    static UiFocusSystem* Current();

    /// The focused button, or nullptr (also while the focus is hidden).
    Button* Focused() const { return focused.Get(); }
    /// The scope switched on last that is still on, or nullptr.
    FocusScope* TopScope() const;

    /// Moves the focus to the nearest button that way (Tab order for Next and Previous); shows
    /// the focus first when it is hidden.
    void Navigate(Move move);
    /// Clicks the focused button; shows the focus when it is hidden.
    void Press();
    /// Clicks the top scope's back button when it can take a click.
    void Back();

    /// Called by FocusScope when switched on and off.
    void AddScope(FocusScope& scope);
    void RemoveScope(FocusScope& scope);

    void OnInput(World& world) override;
    void OnSceneUnloading(World& world) override;

  private:
    struct Candidate {
        Button* button = nullptr;
        glm::vec2 centre{0.0f};  ///< screen pixels
    };

    void FollowDevices(const InputSystem& input);
    void FollowTopScope();
    void ReadCommands(const InputSystem& input);
    bool StickMoved(const InputSystem& input, Move& move);
    /// The buttons of `scope` that can be focused, into `candidates`.
    void Collect(FocusScope& scope);
    void CollectUnder(const World& world, SceneObject& object);
    static bool ClickableAt(const World& world, Button& button, glm::vec2 screen);
    Button* Initial(FocusScope& scope);
    const Candidate* FocusedCandidate() const;
    Button* Step(Move move) const;
    Button* TabStep(bool forward) const;
    void SetFocus(Button* button);

    std::vector<Ref<FocusScope>> scopes;
    Ref<FocusScope> shownScope;  // the top scope as the last input stage saw it
    Ref<Button> focused;
    std::vector<Candidate> candidates;  // reused by every command
    /// The player is at the keyboard or a controller, so the focus shows.
    bool keyboardMode = false;
    std::array<glm::ivec2, InputSystem::kMaxControllers> stickHeld{};  // -1, 0, 1 per axis
};

}  // namespace engine
