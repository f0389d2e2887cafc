#pragma once

namespace game {

/// Where the steering comes from: on-screen buttons, tilting the device, or the keyboard.
enum class BikeControls { Buttons = 0, Tilt = 1, Keyboard = 2 };

}  // namespace game
