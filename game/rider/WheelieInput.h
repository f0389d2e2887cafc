#pragma once
// The wheelie from the keyboard and game controllers: the controls bound to the wheelie action
// (RideControls; E, left shift or a controller's south face button by default). The first of them
// pressed asks the bike for a wheelie and the last one released lets it
// go, exactly as pressing and releasing the on-screen wheelie button does.

#include "engine/core/Component.h"

namespace game {

class WheelieInput : public engine::Component {
  public:
    /// True while any wheelie key or button is held.
    static bool AnyHeld();

    void OnDisable() override;
    void OnFrame() override;

  private:
    bool held = false;
};

}  // namespace game
