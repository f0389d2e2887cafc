#include "game/rider/WheelieInput.h"

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/rider/BikeController.h"
#include "game/rider/MobileInputHandler.h"
#include "game/rider/RideControls.h"

namespace game {

namespace {

BikeController* Bike() {
    Krel_GamePlayHandler* handler = Krel_GamePlayHandler::Instance();
    return handler ? handler->bikeController.Get() : nullptr;
}

}  // namespace

bool WheelieInput::AnyHeld() {
    return RideControls::Pressed(RideAction::Wheelie) ||
           RideControls::Analog(RideAction::Wheelie) > MobileInputHandler::triggerThreshold;
}

void WheelieInput::OnFrame() {
    const bool now = AnyHeld();
    if (now == held) return;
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
