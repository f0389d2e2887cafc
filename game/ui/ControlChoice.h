#pragma once
// The settings panel's choice of how a run is steered, kept in the "controlChoice" preference.
// Automatic follows the device the player last used; the others pin MobileInputHandler's type.

#include <optional>
#include <string_view>

#include "game/rider/BikeControls.h"

namespace game {

enum class ControlChoice { automatic = 0, buttons = 1, tilt = 2, keyboard = 3 };

/// The name the trace gives the choice.
constexpr std::string_view ControlChoiceName(ControlChoice choice) {
    switch (choice) {
        case ControlChoice::buttons:
            return "buttons";
        case ControlChoice::tilt:
            return "tilt";
        case ControlChoice::keyboard:
            return "keyboard";
        default:
            return "automatic";
    }
}

/// The control type the choice pins; empty for automatic.
constexpr std::optional<BikeControls> PinnedType(ControlChoice choice) {
    switch (choice) {
        case ControlChoice::buttons:
            return BikeControls::Buttons;
        case ControlChoice::tilt:
            return BikeControls::Tilt;
        case ControlChoice::keyboard:
            return BikeControls::Keyboard;
        default:
            return std::nullopt;
    }
}

}  // namespace game
