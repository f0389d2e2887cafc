#pragma once
// A game's actions ("gas", "left", "wheelie") and the controls bound to each, which a player may
// change. One control works one action: binding it to another takes it from the first. Actions
// are read by index (as the game's own enumeration counts them) on the current input state.
//
//   ActionBindings b;
//   b.Add("gas", "accelerate", {InputBinding::OfKey(Key::Up),
//   InputBinding::OfAxis(ControllerAxis::RightTrigger)}); if (b.Pressed(input, 0) ||
//   b.Analog(input, 0) > 0.3f) Accelerate();

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputBinding.h"

namespace engine {

class InputSystem;

class ActionBindings {
  public:
    struct Action {
        std::string name;   ///< in settings files and on the command line: "gas"
        std::string label;  ///< for a player: "accelerate"
        std::vector<InputBinding> controls;
        bool operator==(const Action&) const = default;
    };

    /// Adds an action with its default controls; its index is the number of actions before it.
    void Add(std::string name, std::string label, std::vector<InputBinding> controls);
    const std::vector<Action>& Actions() const { return actions; }
    /// The index of the action named `name`, or -1.
    int IndexOf(std::string_view name) const;

    /// Binds `controls` to the action at `index` in place of its own, taking each from any other
    /// action that had it; the names of those actions go to `takenFrom` when given.
    void Bind(size_t index, const std::vector<InputBinding>& controls,
              std::vector<std::string>* takenFrom = nullptr);

    /// Whether a key or button bound to the action is held.
    bool Pressed(const InputSystem& input, size_t index) const;
    /// How far the furthest-worked axis bound to the action is pushed, 0 to 1; 0 with none.
    float Analog(const InputSystem& input, size_t index) const;
    /// The action's controls for a player, in order: "Up arrow, W, right trigger"; "nothing"
    /// when none is bound.
    std::string Describe(size_t index) const;

    bool operator==(const ActionBindings&) const = default;

  private:
    std::vector<Action> actions;
};

}  // namespace engine
