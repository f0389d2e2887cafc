/*
 * Feeds a scenario's timed inputs, and the autopilot's decisions when it is on, into the harness.
 * Each Apply call moves a cursor forward through the sorted timeline, so an entry is played once
 * and never revisited. The timeline goes in first and the autopilot after it, both through the
 * same control-to-key mapping.
 */
#include "app/ScenarioControls.h"

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/testing/Harness.h"
#include "game/rider/BikeController.h"
#include "game/traffic/Krel_TrafficPooling.h"

namespace app {

engine::Key KeyOf(Control control) {
    switch (control) {
        case Control::Gas:
            return engine::Key::Up;
        case Control::Brake:
            return engine::Key::Down;
        case Control::Left:
            return engine::Key::Left;
        case Control::Right:
            return engine::Key::Right;
        case Control::Wheelie:
            return engine::Key::E;
        case Control::View:
            return engine::Key::C;
    }
    // Every enumerator returns above, so only a value outside the enum gets here.
    return engine::Key::Up;
}

ScenarioControls::ScenarioControls(engine::Harness& harness, const Scenario& scenario)
    : harness(harness), scenario(scenario) {
    autopilot.crashAfter = static_cast<float>(scenario.crashAfter);
}

void ScenarioControls::Apply(double now) {
    // Tolerates rounding in the clock: an input at 0.1 s is still due when `now` reads
    // 0.0999999999.
    constexpr double kEpsilon = 1e-9;
    // A loop, since several inputs can fall within one frame: at 60 fps, entries at 0.001 s and
    // 0.010 s both wait for the second frame and go in there in timeline order.
    while (next < scenario.input.size() && scenario.input[next].t <= now + kEpsilon)
        ApplyOne(scenario.input[next++]);
    if (scenario.autopilot) RideAutopilot();
}

void ScenarioControls::RideAutopilot() {
    // Looked up again on each frame until a bike exists; until then no key is touched and `held`
    // stays as it was.
    if (!bike) bike = harness.Find<game::BikeController>();
    if (!bike) return;
    HoldAutopilotKeys(harness.GetInput(),
                      autopilot.Decide(*bike, game::Krel_TrafficPooling::Instance()), held);
}

void HoldAutopilotKeys(engine::InputSystem& input, const game::AutopilotKeys& keys,
                       game::AutopilotKeys& held) {
    const struct {
        Control control;
        bool now, was;
    } controls[] = {{Control::Gas, keys.gas, held.gas},
                    {Control::Brake, keys.brake, held.brake},
                    {Control::Left, keys.left, held.left},
                    {Control::Right, keys.right, held.right},
                    {Control::Wheelie, keys.wheelie, held.wheelie}};
    // Only changes are sent: with gas true in both sets, a release from the timeline stands until
    // the autopilot's own gas decision flips.
    for (const auto& c : controls)
        if (c.now != c.was) input.SetKey(KeyOf(c.control), c.now);
    held = keys;
}

void ScenarioControls::ApplyOne(const ScenarioInput& input) {
    switch (input.kind) {
        case ScenarioInput::Kind::Press:
            harness.PressKey(KeyOf(input.control));
            break;
        case ScenarioInput::Kind::Release:
            harness.ReleaseKey(KeyOf(input.control));
            break;
        case ScenarioInput::Kind::Tilt:
            // a timeline that tilts the device describes one that can be tilted
            harness.GetInput().SetAccelerometerPresent(true);
            harness.SetTilt(input.tilt);
            break;
        case ScenarioInput::Kind::Pointer:
            harness.SetPointer({input.x, input.y}, input.down);
            break;
        case ScenarioInput::Kind::Click:
            // a missing button is part of the run's story, not a reason to stop it
            if (!harness.ClickButton(input.objectName))
                engine::Log::Warning("sim", "the click on '{}' at {} s found no button to press",
                                     input.objectName, input.t);
            break;
    }
}

}  // namespace app
