#pragma once
// Plays a scenario's input timeline into the harness as the player's own controls: keys for the
// pedals, steering and wheelie, the device tilt, the pointer, and clicks on interface buttons.

#include "app/Scenario.h"
#include "engine/core/Ref.h"
#include "engine/input/InputCodes.h"
#include "game/autopilot/Autopilot.h"

namespace engine {
class Harness;
class InputSystem;
}  // namespace engine
namespace game {
class BikeController;
}

namespace app {

/// The key a control presses, the same one a player at the keyboard uses.
engine::Key KeyOf(Control control);

/// Presses and releases the control keys whose state differs from `held` (the keys the autopilot
/// held last), so inputs it does not change are left to whoever set them; then `held` = `keys`.
void HoldAutopilotKeys(engine::InputSystem& input, const game::AutopilotKeys& keys,
                       game::AutopilotKeys& held);

class ScenarioControls {
  public:
    ScenarioControls(engine::Harness& harness, const Scenario& scenario);
    /// Applies every input due at real time `now` (before the frame that starts then).
    void Apply(double now);

  private:
    void ApplyOne(const ScenarioInput& input);
    void RideAutopilot();

    engine::Harness& harness;
    const Scenario& scenario;
    size_t next = 0;
    game::Autopilot autopilot;
    engine::Ref<game::BikeController> bike;
    game::AutopilotKeys held;
};

}  // namespace app
