/*
 * Builds the default control bindings and answers ride input queries from the current set. Each
 * query turns its RideAction into an index into that set, so the enum and the order of the Add
 * calls form one contract. Pressed and Analog also need the input system, while Label and Describe
 * read the bindings alone.
 */
#include "game/rider/RideControls.h"

#include "engine/input/Input.h"

namespace game {

using engine::ControllerAxis;
using engine::ControllerButton;
using engine::InputBinding;
using engine::Key;

engine::ActionBindings RideControls::Defaults() {
    // The Add calls follow RideAction, Gas first and View last; a swapped pair would make one
    // action answer to another's controls.
    engine::ActionBindings b;
    b.Add("gas", "accelerate",
          {InputBinding::OfKey(Key::Up), InputBinding::OfKey(Key::W),
           InputBinding::OfAxis(ControllerAxis::RightTrigger)});
    b.Add("brake", "brake",
          {InputBinding::OfKey(Key::Down), InputBinding::OfKey(Key::S),
           InputBinding::OfKey(Key::Space), InputBinding::OfAxis(ControllerAxis::LeftTrigger)});
    // Left and right share the stick's X axis and differ only in the sign, -1 here and 1 below.
    b.Add("left", "steer left",
          {InputBinding::OfKey(Key::Left), InputBinding::OfKey(Key::A),
           InputBinding::OfAxis(ControllerAxis::LeftX, -1)});
    b.Add("right", "steer right",
          {InputBinding::OfKey(Key::Right), InputBinding::OfKey(Key::D),
           InputBinding::OfAxis(ControllerAxis::LeftX, 1)});
    b.Add("wheelie", "wheelie",
          {InputBinding::OfKey(Key::E), InputBinding::OfKey(Key::LeftShift),
           InputBinding::OfButton(ControllerButton::South)});
    b.Add("view", "change the view",
          {InputBinding::OfKey(Key::C), InputBinding::OfButton(ControllerButton::North)});
    return b;
}

// Without an input system nothing counts as held.
bool RideControls::Pressed(RideAction action) {
    const engine::InputSystem* input = engine::Input::System();
    return input && current->Pressed(*input, static_cast<size_t>(action));
}

float RideControls::Analog(RideAction action) {
    const engine::InputSystem* input = engine::Input::System();
    return input ? current->Analog(*input, static_cast<size_t>(action)) : 0.0f;
}

const std::string& RideControls::Label(RideAction action) {
    return current->Actions()[static_cast<size_t>(action)].label;
}

std::string RideControls::Describe(RideAction action) {
    return current->Describe(static_cast<size_t>(action));
}

}  // namespace game
