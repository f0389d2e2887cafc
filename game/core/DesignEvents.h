#pragma once
// Where the game sends its design events ("GameStarted_Mode_Endless", "Endless_Level_Crashed",
// ...). The analytics manager that reports them is not part of the game yet; until it is, an
// event goes to the game's event stream as "design_event" with the field "event", where the
// scenario trace and the tests see it. The analytics manager takes over here.

#include <string_view>

namespace game {

class DesignEvents {
  public:
    static void Send(std::string_view event);
};

}  // namespace game
