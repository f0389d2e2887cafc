#pragma once
// A key that clicks the button on its own object, for the keyboard player: the click goes through
// Button::Click, so it does exactly what the pointer's would, and nothing while the button is
// hidden or not interactable. Visited only while its object is active.

#include "engine/core/Component.h"
#include "engine/input/InputCodes.h"

namespace engine {

class KeyShortcut : public Component {
  public:
    Key key = Key::Count;  ///< Count: none

    KeyShortcut() = default;
    explicit KeyShortcut(Key key) : key(key) {}

    void OnFrame() override;
};

}  // namespace engine
