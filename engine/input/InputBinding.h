#pragma once
// One control a player can bind to an action: a key, a controller button, or one direction of a
// controller axis (a stick pushed one way, a trigger pulled). It has a text form for settings
// files and command lines, and a name to show a player:
//
//   "W", "Left", "Space", "LeftShift", "F5"           keys (by their US-layout position)
//   "pad:South", "pad:DpadLeft", "pad:Start"          controller buttons
//   "pad:LeftX-", "pad:LeftY+", "pad:RightTrigger"    axes: a stick's direction, or a trigger
//
// Text is read case-insensitively.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/input/InputCodes.h"

namespace engine {

class InputSystem;

class InputBinding {
  public:
    enum class Kind : uint8_t { Key, Button, Axis };

    static InputBinding OfKey(Key key);
    static InputBinding OfButton(ControllerButton button);
    /// `direction` +1 or -1 (a trigger is +1).
    static InputBinding OfAxis(ControllerAxis axis, int direction = 1);

    /// False, with `error` saying what forms there are, when `text` is none of them.
    static bool Parse(std::string_view text, InputBinding& out, std::string& error);
    /// The text form, which Parse reads back.
    std::string ToString() const;
    /// What a player reads on a panel: "W", "Left arrow", "Space", "south face button",
    /// "left stick left", "right trigger".
    std::string DisplayName() const;

    /// How far the control is worked, 0 to 1: a held key or button (on any connected
    /// controller) is 1; an axis is its value in this direction on the controller that pushes it
    /// furthest.
    float Read(const InputSystem& input) const;
    bool IsAxis() const { return kind == Kind::Axis; }

    bool operator==(const InputBinding&) const = default;

    Kind kind = Kind::Key;
    Key key = Key::Space;
    ControllerButton button = ControllerButton::South;
    ControllerAxis axis = ControllerAxis::LeftX;
    int8_t direction = 1;  ///< +1 or -1, for an axis
};

}  // namespace engine
