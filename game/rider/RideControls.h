#pragma once
// The riding actions and the controls bound to them, which the player may change (the settings
// file, `lanesplit controls bind`). The keyboard and controller steering and pedals
// (MobileInputHandler) and the wheelie (WheelieInput) read them here; a panel that shows the
// controls (the pause panel) reads Label and Describe.
//
// Defaults: gas Up, W, right trigger; brake Down, S, Space, left trigger; left Left, A, left
// stick left; right Right, D, left stick right; wheelie E, left Shift, south face button; view
// (chase or seat) C, north face button.

#include <cstdint>

#include "engine/core/Statics.h"
#include "engine/input/ActionBindings.h"

namespace game {

/// In the order of the actions in the bindings.
enum class RideAction : uint8_t { Gas, Brake, Left, Right, Wheelie, View, Count };

class RideControls {
  public:
    static engine::ActionBindings Defaults();
    /// The bindings the ride reads: the defaults until the player's replace them, and again after
    /// Statics::ResetAll.
    static engine::ActionBindings& Current() { return *current; }

    /// A key or button bound to `action` is held (in the current world's input).
    static bool Pressed(RideAction action);
    /// How far an axis bound to `action` is pushed, 0 to 1.
    static float Analog(RideAction action);

    /// "accelerate", "steer left", ...
    static const std::string& Label(RideAction action);
    /// The bound controls as a player reads them: "Up arrow, W, right trigger".
    static std::string Describe(RideAction action);

  private:
    inline static engine::StaticValue<engine::ActionBindings> current{Defaults()};
};

}  // namespace game
