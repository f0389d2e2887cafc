/*
 * Turns the held state of the wheelie controls into single start and end calls on the bike.
 * OnFrame compares this frame with the stored state and acts only on a change, and OnDisable ends
 * a wheelie still held.
 */
#include "game/rider/WheelieInput.h"

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/rider/BikeController.h"

namespace game {

namespace {

BikeController* Bike() {
    Krel_GamePlayHandler* handler = Krel_GamePlayHandler::Instance();
    return handler ? handler->bikeController.Get() : nullptr;
}

}  // namespace

bool WheelieInput::AnyHeld() {
    using engine::Input;
    if (Input::GetKey(engine::Key::E) || Input::GetKey(engine::Key::LeftShift)) return true;
    for (int slot = 0; slot < engine::InputSystem::kMaxControllers; ++slot)
        if (Input::GetControllerButton(slot, engine::ControllerButton::South)) return true;
    return false;
}

void WheelieInput::OnFrame() {
    const bool now = AnyHeld();
    if (now == held) return;
    // Stored before the bike lookup, so a press made without a bike is used up and does not start
    // a wheelie later.
    held = now;
    BikeController* bike = Bike();
    if (!bike) return;
    if (held)
        bike->StartWheeling();
    else
        bike->EndWheeling();
}

void WheelieInput::OnDisable() {
    // a key still held when the input goes away must not leave the bike wheeling
    if (held && Bike()) Bike()->EndWheeling();
    held = false;
}

}  // namespace game
